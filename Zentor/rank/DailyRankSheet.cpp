#include "Zentor/rank/DailyRankSheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "Zentor/session/DailyNumbers.h"

namespace zentor {

namespace DailyRankText {

std::vector<DailyRankLine> lines(const DailyKeywordShare& series) {
    std::vector<DailyRankLine> result;
    for (auto day = series.days.rbegin(); day != series.days.rend(); ++day) {
        result.push_back({DailyShare::dayLabel(day->day), day->rankText(), day->shareText()});
    }
    return result;
}

std::string footnote(const std::string& shownTerm, const std::string& country) {
    return "Search term \u201C" + shownTerm + "\u201D in " + country + ". Days without a row are not listed.";
}

}  // namespace DailyRankText

DailyRankSheet::DailyRankSheet(DailyRankRequest request, DailyNumbers* daily, Slot slot, NameMask* mask, AppLook look,
                               QWidget* parent)
    : QDialog(parent),
      request_(std::move(request)),
      daily_(daily),
      mask_(mask),
      theme_(AppLooks::theme(look, colorSchemeOf(palette()))) {
    setObjectName(QStringLiteral("dailyRankSheet"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(360);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(12);

    QLabel* title = plainLabel(QStringLiteral("Daily Rank"), this);
    setWindowTitle(title->text());
    title->setObjectName(QStringLiteral("dailyRankTitle"));
    title->setFont(pixelFont(17, look == AppLook::bold ? QFont::Bold : QFont::DemiBold));
    column_->addWidget(title);
    const std::string keyword = mask_ ? mask_->keyword(request_.name) : request_.name;
    // One line, shortened in the middle when too long.
    keyword_ = new LineLimitedLabel(1, Qt::ElideMiddle, this);
    keyword_->setText(QString::fromStdString(keyword));
    keyword_->setObjectName(QStringLiteral("dailyRankKeyword"));
    setTextColor(keyword_, theme_.text2);
    column_->addWidget(keyword_);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Done"), this);
    done_->setObjectName(QStringLiteral("dailyRankDone"));
    done_->setDefault(true);
    done_->setAutoDefault(true);
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(done_);
    column_->addLayout(bottom);

    if (daily_) {
        for (auto signal : {&DailyNumbers::indexChanged, &DailyNumbers::loadingChanged, &DailyNumbers::errorChanged}) {
            connect(daily_, signal, this, &DailyRankSheet::rebuild);
        }
        daily_->load(slot, false);
    }
    rebuild();
}

void DailyRankSheet::rebuild() {
    if (body_) {
        column_->removeWidget(body_);
        delete body_;
        body_ = nullptr;
    }
    footnote_ = message_ = error_ = nullptr;
    lines_.clear();
    body_ = new QWidget(this);
    auto* content = new QVBoxLayout(body_);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);

    const std::optional<DailyKeywordShare> series = daily_ ? daily_->index().best(request_.statuses) : std::nullopt;
    if (series) {
        content_ = Content::grid;
        lines_ = DailyRankText::lines(*series);
        auto* card = new QFrame(body_);
        card->setObjectName(QStringLiteral("dailyRankCard"));
        card->setStyleSheet(
            QStringLiteral("#dailyRankCard { background: %1; border: 1px solid %2; border-radius: %3px; }")
                .arg(theme_.card.name(QColor::HexArgb), theme_.cardBorder.name(QColor::HexArgb))
                .arg(theme_.cardRadius));
        auto* grid = new QGridLayout(card);
        grid->setContentsMargins(14, 10, 14, 10);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(6);
        QFont header = pixelFont(11, QFont::DemiBold);
        const QFont digits = pixelFont(13);
        const char* headers[] = {"Day", "Rank", "Share"};
        for (int column = 0; column < 3; ++column) {
            QLabel* label = plainLabel(QString::fromLatin1(headers[column]), card);
            label->setFont(header);
            setTextColor(label, theme_.text2);
            grid->addWidget(label, 0, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
        int row = 1;
        for (const DailyRankLine& line : lines_) {
            const std::string cells[] = {line.day, line.rank, line.share};
            for (int column = 0; column < 3; ++column) {
                QLabel* label = plainLabel(cells[column], card);
                label->setFont(digits);
                grid->addWidget(label, row, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
            }
            ++row;
        }
        grid->setColumnStretch(3, 1);
        content->addWidget(card);
        const std::string term = mask_ ? mask_->searchTerm(series->term) : series->term;
        footnote_ = plainLabel(DailyRankText::footnote(term, series->country), body_);
        footnote_->setObjectName(QStringLiteral("dailyRankFootnote"));
        footnote_->setFont(pixelFont(11));
        footnote_->setWordWrap(true);
        setTextColor(footnote_, theme_.text2);
        content->addWidget(footnote_);
    } else if (daily_ && daily_->loading()) {
        content_ = Content::loading;
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        row->addWidget(new BusySpinner(body_));
        message_ = plainLabel(QStringLiteral("Loading daily numbers\u2026"), body_);
        row->addWidget(message_);
        row->addStretch(1);
        content->addLayout(row);
    } else {
        content_ = Content::none;
        message_ = plainLabel(QStringLiteral("No daily numbers"), body_);
        setTextColor(message_, theme_.text2);
        content->addWidget(message_);
        if (daily_ && daily_->error()) {
            error_ = plainLabel(*daily_->error(), body_);
            error_->setObjectName(QStringLiteral("dailyRankError"));
            error_->setFont(pixelFont(11));
            error_->setWordWrap(true);
            setTextColor(error_, theme_.text2);
            content->addWidget(error_);
        }
    }
    column_->insertWidget(2, body_);
}

}  // namespace zentor

#include "Zentor/bids/RaiseSettingsForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/LookSheetParts.h"
#include "Zentor/look/PopularityDots.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BoxLayouts.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/platform/NumberText.h"

#include <algorithm>

namespace zentor {

namespace {

QString formText(const char* text) { return QString::fromUtf8(text); }
QString formText(const std::string& text) { return QString::fromStdString(text); }
QString numberText(const RaiseSettingsLook::Words& words, double value) {
    return formText(words.prefix) + formText(formatInt(static_cast<std::int64_t>(value))) + formText(words.suffix);
}
QString skipLabel() { return formText(BidHistoryText::skipToggleLabel(RaiseText::recentDays)); }
QString skipHelp() { return formText(std::string(RaiseExplain::recentSkipHelp)); }

// A vertical hairline one point wide, between the cells on the card and along the pane.
QWidget* formDivider(const LookTheme& theme, QWidget* parent) {
    auto* divider = new QWidget(parent);
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, theme.hairline);
    divider->setPalette(dividerPalette);
    return divider;
}

// A wrapping text in a secondary colour.
QLabel* formNote(const QString& text, double size, const QColor& color, QWidget* parent) {
    auto* label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(pixelFont(size));
    setTextColor(label, color);
    return label;
}

}  // namespace

RaiseSettingsForm::RaiseSettingsForm(const RaiseSettings& settings, const QString& currency, const BidSheetLook& look,
                                     QWidget* parent)
    : QWidget(parent), look_(look), theme_(look.theme(parent ? parent : this)), step_(settings.stepPercent) {
    const RaiseSettingsLook& form = look.settings;
    // Made in the order of `RaiseSetting`; the frame they go into sets the order Tab takes.
    QWidget* step = form.stepButtons ? stepButtons()
                                     : numberControl(QStringLiteral("stepPercent"), settings.stepPercent, 1, 100, 1,
                                                     form.step, 46, [this](double value) { emit stepChanged(value); });
    QWidget* ceiling = ceilingControl(settings.maxBidText, currency);
    QWidget* increase = numberControl(QStringLiteral("maxIncrease"), settings.maxIncrease, 1, 200, 5, form.increase,
                                      look.limits.increaseWidth, [this](double value) { emit increaseChanged(value); });
    QWidget* popularity = popularityControl(settings.minPopularity);
    QWidget* skip = skipControl(settings.skipRecent);
    Cell skipCell{QString(), formText(form.skip.caption), skip};
    if (look.themed && form.skipDetailNamesSwitch) {
        // The count found reads as the cell's title, naming the switch.
        skipCell.titleOut = &skipDetail_;
        skipCell.tip = skipHelp();
    } else if (look.themed) {
        skipCell.title = skipLabel();
        skipCell.captionOut = &skipDetail_;
    }
    cells_ = {
        {formText(form.step.title), formText(form.step.caption), step},
        {QStringLiteral("Never above"), QString(), ceiling, &ceilingTitle_, &ceilingCaption_},
        {formText(form.increase.title), formText(form.increase.caption), increase},
        {formText(form.popularity.title), formText(form.popularity.caption), popularity},
        skipCell,
    };

    QVBoxLayout* column = columnLayout(this, 0, 0);
    switch (form.frame) {
        case RaiseSettingsLook::Frame::groupBoxes: column->addWidget(groupBoxes()); break;
        case RaiseSettingsLook::Frame::card: column->addWidget(card()); break;
        case RaiseSettingsLook::Frame::pane: column->addWidget(pane()); break;
    }
}

void RaiseSettingsForm::showState(const RaisePreview& preview, const RaiseSettings& settings, const QString& sentence,
                                  bool testMode) {
    const RaiseSettingsLook& form = look_.settings;
    const bool invalid = preview.ceilingInvalid;
    setTextColor(ceilingTitle_, invalid ? look_.inks(this).bad : palette().color(QPalette::WindowText));
    ceilingCaption_->setText(invalid ? QStringLiteral("Type a number, or leave it empty for no ceiling.")
                                     : formText(form.ceilingCaption));
    if (auto* field = qobject_cast<LookTextField*>(ceiling_->parentWidget())) field->setInvalid(invalid);

    const std::optional<std::string> found =
        RaiseExplain::recentFoundText(static_cast<int>(preview.split.skipped.size()));
    if (form.skipDetailNamesSwitch) {
        skipDetail_->setText(found ? skipLabel() + QStringLiteral(" ") + formText(*found) : skipLabel());
    } else {
        skipDetail_->setText(found ? formText(*found) : formText(form.noneFound));
    }

    step_ = settings.stepPercent;
    if (stepValue_) stepValue_->setText(numberText(form.step, step_));
    if (minus_) minus_->setEnabled(step_ > 1);
    if (plus_) plus_->setEnabled(step_ < 100);
    if (sentence_) sentence_->setText(sentence);
    if (testMode_) testMode_->setVisible(testMode);
}

// ----- The controls -----

QWidget* RaiseSettingsForm::numberControl(const QString& name, double value, double minimum, double maximum,
                                          double step, const RaiseSettingsLook::Words& words, int width,
                                          std::function<void(double)> changed) {
    if (!look_.themed) {
        auto* field = new QSpinBox;
        field->setObjectName(name);
        field->setRange(static_cast<int>(minimum), static_cast<int>(maximum));
        field->setSingleStep(static_cast<int>(step));
        field->setPrefix(formText(words.prefix));
        field->setSuffix(formText(words.suffix));
        field->setValue(static_cast<int>(value));
        connect(field, qOverload<int>(&QSpinBox::valueChanged), this, [changed](int shown) { changed(shown); });
        return field;
    }
    auto* field = new LookStepperField(numberText(words, value), value, minimum, maximum, step, width);
    connect(field, &LookStepperField::valueChanged, this, [field, words, changed](double shown) {
        field->setText(numberText(words, shown));
        changed(shown);
    });
    return field;
}

QWidget* RaiseSettingsForm::stepButtons() {
    auto* box = new QWidget;
    QHBoxLayout* row = rowLayout(box, 4);
    auto roundButton = [&](const char* symbol) {
        auto* button = new QToolButton(box);
        button->setFixedSize(28, 28);
        button->setAutoRaise(true);
        Symbols::apply(button, symbol, theme_.accent);
        button->setIconSize(QSize(12, 12));
        button->setStyleSheet(QStringLiteral("QToolButton { border-radius: 14px; background: %1; }")
                                  .arg(theme_.accentSoft.name(QColor::HexArgb)));
        return button;
    };
    minus_ = roundButton("minus");
    plus_ = roundButton("plus");
    stepValue_ = new QLabel(box);
    stepValue_->setFont(pixelFont(32, QFont::Black));
    setTextColor(stepValue_, theme_.accent);
    stepValue_->setAlignment(Qt::AlignCenter);
    row->addWidget(minus_);
    row->addWidget(stepValue_, 1);
    row->addWidget(plus_);
    connect(minus_, &QAbstractButton::clicked, this, [this] { emit stepChanged(std::max(step_ - 1, 1.0)); });
    connect(plus_, &QAbstractButton::clicked, this, [this] { emit stepChanged(std::min(step_ + 1, 100.0)); });
    return box;
}

QWidget* RaiseSettingsForm::ceilingControl(const std::string& text, const QString& currency) {
    const BidSheetLook::Limits& limits = look_.limits;
    auto* box = new QWidget;
    QHBoxLayout* row = rowLayout(box, limits.currencyGap);
    if (look_.themed) {
        auto* field = new LookTextField(QStringLiteral("no limit"), limits.ceilingWidth, Qt::AlignRight, box);
        ceiling_ = field->lineEdit();
        row->addWidget(field);
    } else {
        ceiling_ = new QLineEdit(box);
        ceiling_->setPlaceholderText(QStringLiteral("no limit"));
        ceiling_->setFixedWidth(limits.ceilingWidth);
        ceiling_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(ceiling_);
    }
    auto* currencyLabel = plainLabel(currency, box);
    if (limits.currencySize) currencyLabel->setFont(pixelFont(*limits.currencySize));
    setTextColor(currencyLabel, look_.inks(this).secondary);
    row->addWidget(currencyLabel);
    ceiling_->setText(formText(text));
    connect(ceiling_, &QLineEdit::textChanged, this, &RaiseSettingsForm::ceilingChanged);
    return box;
}

QWidget* RaiseSettingsForm::popularityControl(std::int64_t value) {
    const auto minimum = static_cast<double>(value);
    QWidget* number = numberControl(QStringLiteral("minPopularity"), minimum, 1, 5, 1, look_.settings.popularity,
                                    look_.limits.popularityWidth,
                                    [this](double shown) { emit popularityChanged(static_cast<std::int64_t>(shown)); });
    if (!look_.themed) return number;
    // The look shows the popularity as dots beside its number too.
    auto* box = new QWidget;
    QHBoxLayout* row = rowLayout(box, look_.limits.popularitySpacing);
    auto* dots = new PopularityDots(value, box);
    connect(this, &RaiseSettingsForm::popularityChanged, dots, &PopularityDots::setValue);
    row->addWidget(dots);
    number->setParent(box);
    row->addWidget(number);
    return box;
}

QWidget* RaiseSettingsForm::skipControl(bool on) {
    skip_ = new QCheckBox;
    skip_->setToolTip(skipHelp());
    skip_->setChecked(on);
    connect(skip_, &QCheckBox::toggled, this, &RaiseSettingsForm::skipChanged);
    if (look_.themed) return skip_;
    // The platform's switch carries its label, the count found beside it.
    skip_->setText(skipLabel());
    auto* box = new QWidget;
    QHBoxLayout* row = rowLayout(box, 6);
    skip_->setParent(box);
    row->addWidget(skip_);
    skipDetail_ = plainLabel(QString(), box);
    setTextColor(skipDetail_, look_.inks(this).warn);
    skipDetail_->setToolTip(skipHelp());
    row->addWidget(skipDetail_);
    row->addStretch();
    return box;
}

// ----- The frames -----

QWidget* RaiseSettingsForm::groupBoxes() {
    auto* boxes = new QWidget(this);
    QHBoxLayout* row = rowLayout(boxes, 12);
    for (const RaiseSettingsLook::Group& group : look_.settings.groups) {
        auto* box = new QGroupBox(formText(group.title), boxes);
        QVBoxLayout* column = columnLayout(box, 6, 4);
        row->addWidget(box, 1, Qt::AlignTop);
        for (RaiseSetting setting : group.settings) {
            // The control under its title, or beside it; the caption under both.
            const Cell& cell = cells_[static_cast<std::size_t>(setting)];
            cell.control->setParent(box);
            if (cell.title.isEmpty()) {
                column->addWidget(cell.control);
            } else {
                auto* titled = new QHBoxLayout;
                QLabel* title = plainLabel(cell.title, box);
                if (cell.titleOut) *cell.titleOut = title;
                titled->addWidget(title);
                titled->addStretch();
                titled->addWidget(cell.control);
                column->addLayout(titled);
            }
            if (cell.caption.isEmpty() && !cell.captionOut) continue;
            QLabel* caption = formNote(cell.caption, 11, look_.inks(this).secondary, box);
            if (cell.captionOut) *cell.captionOut = caption;
            column->addWidget(caption);
        }
    }
    return boxes;
}

QWidget* RaiseSettingsForm::card() {
    auto* card = new BidCard(0, 0, 0, this);
    bool first = true;
    for (const RaiseSettingsLook::Group& group : look_.settings.groups) {
        if (!first) card->column()->addWidget(new LookHairline(card));
        first = false;
        // The group's cells side by side, a hairline between them.
        auto* rowWidget = new QWidget(card);
        QHBoxLayout* row = rowLayout(rowWidget, 0);
        // Made from the trailing cell: Tab goes through a row from its end, so the sheet opens
        // with the ceiling field focused rather than the step's arrows.
        std::vector<QWidget*> made(group.settings.size());
        for (std::size_t i = made.size(); i-- > 0;)
            made[i] = besideCell(cells_[static_cast<std::size_t>(group.settings[i])], rowWidget);
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (i > 0) row->addWidget(formDivider(theme_, rowWidget));
            row->addWidget(made[i], 1);
        }
        card->column()->addWidget(rowWidget);
    }
    return card;
}

QWidget* RaiseSettingsForm::pane() {
    auto* wrapper = new QWidget(this);
    QHBoxLayout* wrapperRow = rowLayout(wrapper, 0);
    auto* pane = new QWidget(wrapper);
    pane->setObjectName(QStringLiteral("settingsPane"));
    pane->setFixedWidth(paneWidth);
    pane->setAutoFillBackground(true);
    QPalette panePalette = pane->palette();
    panePalette.setColor(QPalette::Window, theme_.canvas.value_or(theme_.card));
    pane->setPalette(panePalette);
    wrapperRow->addWidget(pane);
    // The hairline along the pane's trailing edge.
    wrapperRow->addWidget(formDivider(theme_, wrapper));

    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(18, 20, 18, 20);
    column->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("Raise bids"), pane);
    title->setFont(pixelFont(look_.titleSize, look_.titleWeight));
    column->addWidget(title);
    for (const RaiseSettingsLook::Group& group : look_.settings.groups) {
        const bool stepCard = group.settings.front() == RaiseSetting::step && look_.settings.stepButtons;
        if (stepCard) {
            // The step's title over its buttons, on a card of its own.
            const Cell& cell = cells_[static_cast<std::size_t>(RaiseSetting::step)];
            auto* card = new BidCard(12, 12, 4, pane);
            auto* cardTitle = new QLabel(cell.title, card);
            cardTitle->setFont(pixelFont(11.5, QFont::Medium));
            setTextColor(cardTitle, theme_.text2);
            card->column()->addWidget(cardTitle);
            cell.control->setParent(card);
            card->column()->addWidget(cell.control);
            column->addWidget(card);
            continue;
        }
        auto* cells = new QVBoxLayout;
        cells->setSpacing(12);
        for (RaiseSetting setting : group.settings)
            cells->addWidget(besideCell(cells_[static_cast<std::size_t>(setting)], pane));
        column->addLayout(cells);
    }
    column->addStretch(1);

    sentence_ = formNote(QString(), 11, theme_.text2, pane);
    column->addWidget(sentence_);
    column->addWidget(formNote(QStringLiteral("Nothing changes in Apple Ads until you confirm in the next step."), 11,
                               theme_.text2, pane));
    testMode_ = WarnNote::testMode(11.5, QFont::Medium, pane);
    column->addWidget(testMode_);
    return wrapper;
}

QWidget* RaiseSettingsForm::besideCell(const Cell& cell, QWidget* parent) {
    const RaiseSettingsLook& form = look_.settings;
    const BidSheetLook::Limits& limits = look_.limits;
    auto* box = new QWidget(parent);
    box->setMinimumHeight(form.cellMinHeight);
    box->setToolTip(cell.tip);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(form.cellMarginX, form.cellMarginY, form.cellMarginX, form.cellMarginY);
    row->setSpacing(form.cellSpacing);

    // The title over the caption, both wrapping.
    auto* labels = new QWidget(box);
    QVBoxLayout* labelColumn = columnLayout(labels, limits.labelSpacing, 0);
    QLabel* title = plainLabel(cell.title, labels);
    title->setFont(pixelFont(12.5, limits.titleWeight));
    QLabel* caption = formNote(cell.caption, limits.subtitleSize, theme_.text2, labels);
    labelColumn->addWidget(title);
    labelColumn->addWidget(caption);
    labelColumn->addStretch();
    if (form.wrapWidth > 0) {
        // A narrow pane: the texts wrap beside the control and keep the height they need.
        const int textWidth = std::max(60, form.wrapWidth - cell.control->sizeHint().width() - form.cellSpacing);
        title->setWordWrap(true);
        title->setMinimumHeight(std::max(0, title->heightForWidth(textWidth)));
        caption->setMinimumHeight(std::max(0, caption->heightForWidth(textWidth)));
    }
    row->addWidget(labels, 1);
    cell.control->setParent(box);
    row->addWidget(cell.control, 0, Qt::AlignVCenter);
    if (cell.titleOut) *cell.titleOut = title;
    if (cell.captionOut) *cell.captionOut = caption;
    return box;
}

}  // namespace zentor

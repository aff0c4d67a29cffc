#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/AppLook.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/look/LookRoot.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "app/helpers/GrabOutput.h"

#include <memory>

namespace zentor::test {

// A column to put create parts in, drawn in one look: inside a LookRoot for the calm and
// bold looks, outside any for the classic one.
class LookedColumn {
public:
    explicit LookedColumn(AppLook look) : content_(new QWidget), column_(new QVBoxLayout(content_)) {
        if (look == AppLook::classic) {
            root_.reset(new QWidget);
            auto* layout = new QVBoxLayout(root_.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(content_);
        } else {
            defaults_ = std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>());
            choice_ = std::make_unique<LookChoice>(defaults_);
            choice_->choose(look);
            root_.reset(new LookRoot(choice_.get(), content_));
        }
        root_->resize(820, 640);
    }
    ~LookedColumn() { root_.reset(); }

    template <typename Part>
    Part* add(Part* part) {
        column_->addWidget(part);
        return part;
    }
    QWidget* content() const { return content_; }
    QWidget* window() const { return root_.get(); }
    void show() { root_->show(); }

    // Saves a grab where a person can look at it after the run.
    bool saveGrab(const QString& name) const {
        // Widgets added to a shown parent show once the queued show has run.
        QCoreApplication::processEvents();
        return keepGrabIn(QStringLiteral("create-grabs"), root_->grab().toImage(), name);
    }

private:
    std::shared_ptr<ObservableDefaults> defaults_;
    std::unique_ptr<LookChoice> choice_;
    QWidget* content_;
    QVBoxLayout* column_;
    std::unique_ptr<QWidget> root_;
};

inline QString lookName(AppLook look) { return QString::fromStdString(AppLooks::rawValue(look)); }

}  // namespace zentor::test

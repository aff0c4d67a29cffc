#pragma once

#include <QObject>

namespace zentor {

// The application's side of support: for now the flag that shows the feedback sheet.
// One instance per process, made on first use on the main thread.
class SupportModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showFeedback READ showFeedback WRITE setShowFeedback NOTIFY showFeedbackChanged)

public:
    explicit SupportModel(QObject* parent = nullptr);

    static SupportModel& shared();

    // True while the feedback sheet is to be shown; the sheet clears it when it closes.
    bool showFeedback() const { return showFeedback_; }
    void setShowFeedback(bool show);

signals:
    void showFeedbackChanged(bool show);

private:
    bool showFeedback_ = false;
};

}  // namespace zentor

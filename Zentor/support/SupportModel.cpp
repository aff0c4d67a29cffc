#include "Zentor/support/SupportModel.h"

namespace zentor {

SupportModel::SupportModel(QObject* parent) : QObject(parent) {}

SupportModel& SupportModel::shared() {
    // Kept until the process ends; never destroyed after the application object.
    static SupportModel* const instance = new SupportModel();
    return *instance;
}

void SupportModel::setShowFeedback(bool show) {
    if (show == showFeedback_) return;
    showFeedback_ = show;
    emit showFeedbackChanged(show);
}

}  // namespace zentor

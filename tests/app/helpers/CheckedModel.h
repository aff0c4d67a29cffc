#pragma once

#include <QAbstractItemModelTester>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

namespace zentor::test {

// Puts a model under Qt's model tester while it lives: a broken model/view contract (a signal
// sequence out of order, an index outside the rows, rows that change unannounced under
// persistent indexes) fails the running test where it happens, rather than aborting the suite.
class CheckedModel {
public:
    explicit CheckedModel(QAbstractItemModel* model)
        : previous_(install()), tester_(model, QAbstractItemModelTester::FailureReportingMode::Warning) {}
    ~CheckedModel() { qInstallMessageHandler(previous_); }
    CheckedModel(const CheckedModel&) = delete;
    CheckedModel& operator=(const CheckedModel&) = delete;

private:
    static QtMessageHandler install() {
        const QtMessageHandler was = qInstallMessageHandler(&CheckedModel::report);
        // A second checked model passes other messages on to the same handler as the first.
        if (was != &CheckedModel::report) outer() = was;
        return was;
    }
    static void report(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // The tester says what failed as a warning of its own category; its notes are debug output.
        if (context.category && std::strcmp(context.category, "qt.modeltest") == 0) {
            if (type == QtWarningMsg || type == QtCriticalMsg) ADD_FAILURE() << message.toStdString();
            return;
        }
        if (outer()) outer()(type, context, message);
    }
    static QtMessageHandler& outer() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }

    QtMessageHandler previous_;
    QAbstractItemModelTester tester_;
};

}  // namespace zentor::test

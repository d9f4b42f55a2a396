#include "cases/ui/import_message_sink.h"

#include <QCoreApplication>
#include <QThread>

#include "app/error_log.h"
#include "cases/import_data.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/ui_service.h"

QString ImportMessageText(const ImportMessage& message) {
    QString text = message.text.isEmpty() ? UiText(message.section, message.key) : message.text;
    if (!message.detail.isEmpty()) text += QStringLiteral("\r\n") + message.detail;
    return text;
}

void InstallImportMessageSink() {
    SetImportMessageSink([](const ImportMessage& message) {
        WriteErrorLog(ImportMessageLine(message));
        const QString text = ImportMessageText(message);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        if (QThread::currentThread() == app->thread()) {
            UiMessage(text, platform::MB_ICONWARNING);
            return;
        }
        QMetaObject::invokeMethod(app, [text]() { UiMessage(text, platform::MB_ICONWARNING); }, Qt::QueuedConnection);
    });
}

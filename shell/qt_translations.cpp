#include "shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "app/error_log.h"

namespace {

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

QString QtLocaleOfLanguage(const QString& language) {
    if (language.compare(QLatin1String("Chinese"), Qt::CaseInsensitive) == 0) return QStringLiteral("zh_CN");
    return QString();
}

bool ApplyQtTranslations(const QString& language) {
    std::unique_ptr<QTranslator>& installed = Installed();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QString locale = QtLocaleOfLanguage(language);
    if (locale.isEmpty()) return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder)) {
        WriteErrorLog(QStringLiteral("Qt's %1 texts were not found in %2 (package qt6-translations-l10n); "
                                     "standard buttons and file dialogs stay English.")
                          .arg(locale, folder));
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

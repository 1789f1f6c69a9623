#include "platform/ui/french_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace borvex::ui {

bool useFrenchInterface() {
    static bool loaded = false;
    static bool done = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (done || !app) return loaded;
    done = true;

    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    auto* translator = new QTranslator(app);
    // Qt's own folder first (Debian: qt6-translations-l10n), then a copy shipped with the
    // program where Qt has none (a Windows installation).
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))}) {
        if (translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            loaded = QCoreApplication::installTranslator(translator);
            break;
        }
    }
    if (!loaded) delete translator;
    return loaded;
}

}  // namespace borvex::ui

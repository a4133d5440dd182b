/*
 * Keeps at most one Qt translator installed, held in a static slot: each call first removes the
 * previous one, then for Chinese loads qtbase for the zh_CN locale from Qt's translations folder.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace vexmo {

bool UseQtTranslations(bool chinese) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (!chinese) return true;
    auto translator = std::make_unique<QTranslator>();
    // On a failed load the old translator is already removed, so Qt's texts stay English.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace vexmo

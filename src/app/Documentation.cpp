/*
 * Finds the bundled user guide page for the documentation link and turns a local path into an
 * encoded file URL.
 */
#include "app/Documentation.h"

#include <QUrl>
#include <filesystem>

namespace vexmo {

std::string FindUserGuide(const std::string& appDirectory, bool chinese) {
    namespace fs = std::filesystem;
    if (appDirectory.empty()) return {};
    const char* const chosen = chinese ? "guide/zh.html" : "guide/en.html";
    const char* const other = chinese ? "guide/en.html" : "guide/zh.html";
    for (const char* page : {chosen, other}) {
        std::error_code error;
        // weakly_canonical does not need the file to exist. Any filesystem error skips that page
        // instead of throwing; for example, chinese=false tries guide/en.html and then
        // guide/zh.html.
        const fs::path path = fs::weakly_canonical(fs::path(appDirectory) / page, error);
        if (!error && fs::is_regular_file(path, error)) return path.string();
    }
    return {};
}

std::string FileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

}  // namespace vexmo

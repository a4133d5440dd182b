#include "app/Documentation.h"

#include <QUrl>
#include <filesystem>

namespace vexmo {

std::string FindDocumentation(const std::string& appDirectory) {
    namespace fs = std::filesystem;
    if (appDirectory.empty()) return {};
    for (const char* folder : {"../../share/doc/vexmo/", "doc/"}) {
        for (const char* page : {"README.html", "README.md"}) {
            std::error_code error;
            const fs::path path =
                fs::weakly_canonical(fs::path(appDirectory) / folder / page, error);
            if (!error && fs::is_regular_file(path, error)) return path.string();
        }
    }
    return {};
}

std::string FileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

}  // namespace vexmo

#include "settings/ProfileName.h"

namespace vexmo {

Text CleanProfileName(TextView typed) {
    Text name;
    name.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        const char16_t c = typed[i];
        switch (c) {
            case u'\r':
                if (i + 1 < typed.size() && typed[i + 1] == u'\n') ++i;
                name += u' ';
                break;
            case u'\n':
            case u'\v':
            case u'\f':
            case u'\u0085':
            case u'\u2028':
            case u'\u2029':
                name += u' ';
                break;
            default:
                name += c;
                break;
        }
    }
    return name;
}

}  // namespace vexmo

#include "Quorix.h"

namespace Quorix {
QString bundleName()
{
    return QStringLiteral(CFBundleName);
}
QString bundleVersion()
{
    return QStringLiteral(CFBundleShortVersionString);
}
} // namespace Quorix

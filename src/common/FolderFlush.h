#pragma once

// The one folder flush of the program lives with the platform's files (printing uses it too).
#include "platform/win/FolderFlush.h"

namespace veq::common {

using win::flushFile;
using win::flushFolder;
using win::flushFolderWithoutFault;
using win::setFolderFlushFault;
using win::writeBytes;
using win::writeNewFile;

} // namespace veq::common

#include "platform/lib/SystemLibrary.h"

#include <dlfcn.h>

namespace veq::platform {

SystemLibrary::SystemLibrary(const char* fileName, const char* package)
    : fileName_(QString::fromLatin1(fileName)), package_(QString::fromLatin1(package)) {
    handle_ = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        failure_ = QStringLiteral("A biblioteca %1 não pôde ser carregada (%2). Instale o pacote "
                                  "%3 e tente novamente.")
                       .arg(fileName_, QString::fromLocal8Bit(::dlerror()), package_);
}

void* SystemLibrary::address(const char* symbol) {
    if (!handle_)
        return nullptr;
    ::dlerror();
    void* found = ::dlsym(handle_, symbol);
    if (!found && failure_.isEmpty())
        failure_ = QStringLiteral("A biblioteca %1 instalada não tem a função %2: é de uma versão "
                                  "antiga. Atualize o pacote %3 e tente novamente.")
                       .arg(fileName_, QString::fromLatin1(symbol), package_);
    return found;
}

} // namespace veq::platform

#include "platform/mail/CurlLibrary.h"

#include "platform/lib/SystemLibrary.h"

namespace veq::mail {

namespace {

struct Loaded {
    CurlLibrary functions;
    QString failure;
};

Loaded load() {
    static platform::SystemLibrary library("libcurl.so.4", "libcurl4");
    Loaded loaded;
    CurlLibrary& f = loaded.functions;
    decltype(&::curl_global_init) global_init = nullptr;
    library.resolve(global_init, "curl_global_init");
    library.resolve(f.easy_init, "curl_easy_init");
    library.resolve(f.easy_cleanup, "curl_easy_cleanup");
    library.resolve(f.easy_setopt, "curl_easy_setopt");
    library.resolve(f.easy_getinfo, "curl_easy_getinfo");
    library.resolve(f.easy_strerror, "curl_easy_strerror");
    library.resolve(f.multi_init, "curl_multi_init");
    library.resolve(f.multi_cleanup, "curl_multi_cleanup");
    library.resolve(f.multi_add_handle, "curl_multi_add_handle");
    library.resolve(f.multi_remove_handle, "curl_multi_remove_handle");
    library.resolve(f.multi_perform, "curl_multi_perform");
    library.resolve(f.multi_info_read, "curl_multi_info_read");
    library.resolve(f.multi_poll, "curl_multi_poll");
    library.resolve(f.multi_wakeup, "curl_multi_wakeup");
    library.resolve(f.slist_append, "curl_slist_append");
    library.resolve(f.slist_free_all, "curl_slist_free_all");
    if (!library.usable()) {
        loaded.failure = library.failure();
        return loaded;
    }
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        loaded.failure = QStringLiteral("A biblioteca de envio de e-mail (libcurl) não pôde ser "
                                        "iniciada. Reinstale o pacote libcurl4 e tente "
                                        "novamente.");
    return loaded;
}

} // namespace

const CurlLibrary* curlLibrary(QString* failure) {
    static const Loaded loaded = load();
    if (failure)
        *failure = loaded.failure;
    return loaded.failure.isEmpty() ? &loaded.functions : nullptr;
}

} // namespace veq::mail

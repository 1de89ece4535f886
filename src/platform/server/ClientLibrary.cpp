#include "platform/server/ClientLibrary.h"

#include <QLibrary>

#include <link.h>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The libraries the process has, by name and place.
using Objects = std::set<std::pair<std::string, ElfW(Addr)>>;

Objects loadedObjects()
{
    Objects objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            static_cast<Objects*>(out)->emplace(info->dlpi_name ? info->dlpi_name : "", info->dlpi_addr);
            return 0;
        },
        &objects);
    return objects;
}

// The client library's loading reads most of a dozen libraries' tables (the symbols and relocations
// the loader fixes them up from) and runs their set-up code (the TLS and Kerberos libraries'), and
// the system keeps every page it touched, with the pages around it, resident: 4.4 MB of the 5.3 MB
// the libraries held at the sign-on, none needed again. Those pages are read from the libraries'
// files and never written, so they are given back; what is used later is read back from the files
// as any page is. The written pages (the fixed-up data) stay. A library whose code is fixed up in
// place (text relocations) is left whole.
void releaseLoadingPages(const Objects& before)
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const auto& earlier = *static_cast<const Objects*>(data);
            if (earlier.count({info->dlpi_name ? info->dlpi_name : "", info->dlpi_addr}))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_DYNAMIC)
                    continue;
                for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                     d->d_tag != DT_NULL; ++d)
                    if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL)))
                        return 0;
            }
            const ElfW(Addr) page = ElfW(Addr)(sysconf(_SC_PAGESIZE));
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
                    continue;
                const ElfW(Addr) from = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
                const ElfW(Addr) to = (info->dlpi_addr + segment.p_vaddr + segment.p_memsz + page - 1) & ~(page - 1);
                madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
            }
            return 0;
        },
        const_cast<Objects*>(&before));
}

struct Loaded
{
    ClientLibrary functions;
    QString failure;
};

const Loaded& loadOnce()
{
    static const Loaded loaded = [] {
        Loaded l;
        // Kept for the program's run: its connections and results live in it.
        QLibrary library(QStringLiteral("pq"), 5);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const Objects before = loadedObjects();
        if (!library.load()) {
            l.failure = library.errorString();
            return l;
        }
#define CORVANTA_CLIENT_RESOLVE(name)                                                                   \
    l.functions.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                   \
    if (!l.functions.name && l.failure.isEmpty())                                                        \
        l.failure = library.errorString();
        CORVANTA_CLIENT_FUNCTIONS(CORVANTA_CLIENT_RESOLVE)
#undef CORVANTA_CLIENT_RESOLVE
        releaseLoadingPages(before);
        return l;
    }();
    return loaded;
}

} // namespace

const ClientLibrary* ClientLibrary::load(QString* why)
{
    const Loaded& l = loadOnce();
    if (!l.failure.isEmpty()) {
        if (why)
            *why = l.failure;
        return nullptr;
    }
    return &l.functions;
}

const ClientLibrary& ClientLibrary::loaded()
{
    const Loaded& l = loadOnce();
    Q_ASSERT(l.failure.isEmpty());
    return l.functions;
}

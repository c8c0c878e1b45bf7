// One load and one save of a library folder, for measuring the peak memory of the pair:
//   LoadSaveOnce make <folder>   writes the large library into the folder
//   LoadSaveOnce <folder>        loads the folder's library and saves it back once
#include "LibraryStore/LibraryStore.h"
#include "support/LargeLibrary.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("make")) {
        LibraryStore(arguments.at(2)).save(makeLargeLibrary());
        return 0;
    }
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: LoadSaveOnce [make] <folder>\n");
        return 2;
    }
    const LibraryStore store(arguments.at(1));
    try {
        const std::optional<Library> library = store.load();
        if (!library) {
            std::fprintf(stderr, "no library in that folder\n");
            return 1;
        }
        store.save(*library);
        std::printf("file bytes: %lld, expenses: %lld\n", static_cast<long long>(QFile(store.fileURL()).size()),
            static_cast<long long>(library->expenses.size()));
    } catch (const LibraryStore::StoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

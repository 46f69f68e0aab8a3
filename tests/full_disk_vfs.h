/*
 * Puts a layer between SQLite and its default file system that charges file growth to one shared
 * budget. SQLite opens files through open, which wraps the default's file in a File; the method
 * table then forwards each call to that real file. Writes take room, while truncating and deleting
 * give it back. The callbacks are bare function pointers without an object, so the budget and the
 * default are static and only one instance may live at a time. Connections must be opened after it
 * is made and closed before it goes.
 */
#pragma once
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>

// While it lives, SQLite's files of this process share a disk with `bytes` of room: a write that
// would take more fails as on a full disk. Files grown back smaller give their room back, so a
// rolled back transaction frees what it took, as on a real disk.
class FullDiskVfs {
  public:
    explicit FullDiskVfs(sqlite3_int64 bytes) {
        // Only growth from here on is charged; what files already hold is not deducted, though
        // shrinking them still adds room.
        room() = bytes;
        // Must come before registering, or the lookup could find this layer and forward to itself.
        base() = sqlite3_vfs_find(nullptr);
        // The copy keeps the default's other callbacks, such as those for paths and time, so only
        // opening and deleting are replaced.
        vfs_ = *base();
        vfs_.zName = "zemlo_full_disk";
        // SQLite allocates this many bytes for each open file: the wrapper first, the default's
        // own file behind it.
        vfs_.szOsFile = int(sizeof(File)) + base()->szOsFile;
        vfs_.xOpen = &FullDiskVfs::open;
        vfs_.xDelete = &FullDiskVfs::remove;
        // The 1 makes it the default, so code that names no file system goes through it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        // SQLite keeps the pointer it was given, so it must be gone from the list before vfs_ is
        // destroyed.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base(), 1);
    }
    FullDiskVfs(const FullDiskVfs &) = delete;
    FullDiskVfs &operator=(const FullDiskVfs &) = delete;

  private:
    // base must stay the first member: SQLite hands back a pointer to it, which is cast to File.
    struct File {
        sqlite3_file base;  // methods_ below
        sqlite3_file *real; // the default file, right after this struct
    };
    static std::atomic<sqlite3_int64> &room() {
        static std::atomic<sqlite3_int64> r{0};
        return r;
    }
    static sqlite3_vfs *&base() {
        static sqlite3_vfs *b = nullptr;
        return b;
    }
    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }
    static sqlite3_int64 size_of(sqlite3_file *f) {
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        return size;
    }

    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags,
                    int *out_flags) {
        auto *mine = reinterpret_cast<File *>(file);
        std::memset(mine, 0, sizeof(File));
        // One File further on, in the space szOsFile reserved.
        mine->real = reinterpret_cast<sqlite3_file *>(mine + 1);
        const int rc = base()->xOpen(base(), name, mine->real, flags, out_flags);
        if (rc != SQLITE_OK || !mine->real->pMethods) {
            // Without methods SQLite has nothing to close, so no call is forwarded to a file that
            // did not open.
            mine->base.pMethods = nullptr;
            return rc;
        }
        // One table for all files, built at the first open; it must outlive them.
        static sqlite3_io_methods methods = make_methods();
        mine->base.pMethods = &methods;
        return rc;
    }

    static sqlite3_io_methods make_methods() {
        sqlite3_io_methods m{};
        m.iVersion = 2; // with shared memory, so the index can keep its write-ahead log
        m.xClose = [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); };
        m.xRead = [](sqlite3_file *f, void *p, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), p, n, at);
        };
        m.xWrite = [](sqlite3_file *f, const void *p, int n, sqlite3_int64 at) {
            // In a file of 8192 bytes, 4096 bytes written at 8192 grow it by 4096; the same write
            // at 4096 grows it by nothing and succeeds even without room.
            const sqlite3_int64 growth = at + n - size_of(f);
            if (growth > 0) {
                // Refused before anything is written or charged; growth that exactly fits still
                // passes.
                if (room() < growth) return SQLITE_FULL;
                room() -= growth;
            }
            return real(f)->pMethods->xWrite(real(f), p, n, at);
        };
        m.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
            // Read before truncating, when the old size is still known: going from 12288 to 4096
            // bytes returns 8192.
            const sqlite3_int64 before = size_of(f);
            const int rc = real(f)->pMethods->xTruncate(real(f), size);
            if (rc == SQLITE_OK && size < before) room() += before - size;
            return rc;
        };
        m.xSync = [](sqlite3_file *f, int flags) {
            return real(f)->pMethods->xSync(real(f), flags);
        };
        m.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        m.xLock = [](sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        m.xUnlock = [](sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        m.xCheckReservedLock = [](sqlite3_file *f, int *out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m.xFileControl = [](sqlite3_file *f, int op, void *arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file *f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        // Shared memory goes straight to the default, so it is not charged to the budget.
        m.xShmMap = [](sqlite3_file *f, int page, int size, int extend, void volatile **out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file *f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m.xShmUnmap = [](sqlite3_file *f, int remove) {
            return real(f)->pMethods->xShmUnmap(real(f), remove);
        };
        return m;
    }

    static int remove(sqlite3_vfs *, const char *name, int sync_dir) {
        struct stat info {};
        // The size has to be taken before the file is gone; a deleted journal thus returns its
        // bytes.
        const bool known = ::stat(name, &info) == 0;
        const int rc = base()->xDelete(base(), name, sync_dir);
        if (rc == SQLITE_OK && known) room() += info.st_size;
        return rc;
    }

    sqlite3_vfs vfs_{};
};

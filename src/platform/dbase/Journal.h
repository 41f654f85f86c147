#pragma once
// The database directory's lock file, which is also its rollback journal.
//
// Locks (open-file-description byte locks, released by the kernel when a process dies):
//   writer slot   held exclusively by the one writer for a statement or a whole transaction;
//   pending slot  taken for a moment before the data slot, so that a waiting writer holds
//                 back new readers instead of starving behind them;
//   data slot     shared by a reader for one read statement, exclusive while a writer puts a
//                 commit into the table files (a few milliseconds).
// The journal holds the original bytes of everything a commit overwrites, written and synced
// before the first table byte changes. A journal that is live while nobody holds the writer
// slot belongs to a writer that died in a commit: the next writer restores it, a reader reads
// the tables through it.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kvr::db {

inline const char* const kJournalName = "KVR_DBS.JNL";

// File name bytes for the system calls.
QByteArray NativePath(const QString& p);
// Reads or writes all n bytes at off, going on after interruptions; false with errno set
// (EIO for a file that ends early, ENOSPC for a write that writes nothing).
bool PreadAll(int fd, char* buf, size_t n, int64_t off);
bool PwriteAll(int fd, const char* buf, size_t n, int64_t off);

enum class LockSlot { Writer = 0, Pending = 1, Data = 2 };

// How long a lock is waited for before the database counts as unreachable (milliseconds).
void SetLockTimeout(int ms);
int LockTimeout();

class LockFile {
public:
    LockFile(const QString& dir, bool writer);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Opens (a writer creates) the lock file. A reader without one works without locks: no
    // writer of ours has used the directory. Returns whether the file is open. A writer that
    // cannot create it throws.
    bool ensureOpen();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    QString path() const { return path_; }

    // Waits up to the lock timeout; throws a connection-lost DbError when it runs out.
    void lock(LockSlot slot, bool exclusive);
    // One attempt without waiting.
    bool tryLock(LockSlot slot, bool exclusive);
    void unlock(LockSlot slot);
    bool holds(LockSlot slot) const { return held_[int(slot)]; }

private:
    QString dir_, path_;
    bool writer_;
    int fd_ = -1;
    uint64_t dev_ = 0, ino_ = 0;
    bool held_[3] = {false, false, false};
};

// The original bytes of one table file.
struct JournalFile {
    QString name;      // file name inside the database directory
    int64_t size = 0;  // its size before the commit
    std::vector<std::pair<int64_t, QByteArray>> ranges;
};

struct Journal {
    uint32_t nonce = 0;
    std::vector<JournalFile> files;
    const JournalFile* find(const QString& name) const;
};

// A quick look at the journal header: the nonce of a live journal, 0 when there is none.
uint32_t JournalLiveNonce(int fd);
// The whole live journal; nullopt when there is none or it was never completed (then no
// table was touched yet).
std::optional<Journal> ReadJournal(int fd);
// Writes and syncs the journal; throws DbError on failure.
void WriteJournal(int fd, Journal& j);
// Marks the journal as finished.
void ClearJournal(int fd);
// Puts the original bytes back into the table files and syncs them; throws on failure.
void RestoreJournal(const QString& dir, const Journal& j);

uint32_t Crc32(const char* data, size_t n, uint32_t crc = 0);

}  // namespace kvr::db

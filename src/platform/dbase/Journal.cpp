/*
 * Excludes programs from each other and makes a commit undoable, both through one file in the
 * database directory. LockFile opens that file and locks single bytes of it, one per slot, while
 * the journal functions work on a plain descriptor and take no locks themselves. WriteJournal must
 * have returned before a table changes, and ClearJournal ends the chance to undo. For recovery,
 * ReadJournal checks and decodes the file and RestoreJournal applies the result, leaving the
 * clearing to its caller. A nonce in the header seeds the body's checksum, which ties the two
 * together.
 */
#include "Journal.h"

#include "DbfFile.h"
#include "platform/files/FileSys.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <climits>
#include <sys/stat.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>

namespace kvr::db {

namespace {

// Shared by all LockFile objects of the process. A change affects waits that start afterwards,
// since lock() fixes its deadline on entry.
std::atomic<int> gLockTimeoutMs{5000};

constexpr char kMagic[8] = {'K', 'V', 'R', 'J', 'N', 'L', '0', '1'};
// Bytes 0 to 7 hold the magic, 8 to 11 the nonce, 12 to 15 the body length and 16 to 19 the
// checksum; the rest stays zero. The body starts at byte 64.
constexpr int kJournalHeader = 64;
// A journal file that grew beyond this is cut back when it is cleared.
constexpr int64_t kJournalKeep = 1 << 20;

// Low byte first whatever the machine's own order, so that le32 and Reader::take can read it back:
// 0x01020304 is stored as 04 03 02 01.
void put32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
void put64(QByteArray& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// Walks the journal body with bounds checks. A read past the end clears ok for good and moves p to
// e, so several reads can follow each other before ok is tested.
struct Reader {
    const char* p;
    const char* e;
    bool ok = true;
    uint64_t take(int n) {
        if (e - p < n) {
            ok = false;
            p = e;
            return 0;
        }
        uint64_t v = 0;
        // The step through uint8_t matters: a plain char of 0x80 or more may be negative and would
        // spread its sign over the higher bytes.
        for (int i = 0; i < n; ++i) v |= uint64_t(uint8_t(p[i])) << (8 * i);
        p += n;
        return v;
    }
    QByteArray bytes(uint64_t n) {
        if (uint64_t(e - p) < n) {
            ok = false;
            p = e;
            return {};
        }
        QByteArray b(p, qsizetype(n));
        p += n;
        return b;
    }
};

uint32_t le32(const char* p) {
    return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) |
           (uint32_t(uint8_t(p[2])) << 16) | (uint32_t(uint8_t(p[3])) << 24);
}

// Errors of a file system that keeps no byte locks (some network and FUSE mounts).
bool unsupported(int err) { return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP; }

}  // namespace

QByteArray NativePath(const QString& p) { return QFile::encodeName(p); }

// The offset is passed with each call, so the descriptor's file position is neither used nor
// moved. After a failure, part of buf may already be filled.
bool PreadAll(int fd, char* buf, size_t n, int64_t off) {
    while (n > 0) {
        const ssize_t r = ::pread(fd, buf, n, off);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (r == 0) errno = EIO;  // the file ends before the bytes asked for
            return false;
        }
        buf += r;
        n -= size_t(r);
        off += r;
    }
    return true;
}

bool PwriteAll(int fd, const char* buf, size_t n, int64_t off) {
    while (n > 0) {
        const ssize_t r = ::pwrite(fd, buf, n, off);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (r == 0) errno = ENOSPC;  // nothing written: the disk is full
            return false;
        }
        buf += r;
        n -= size_t(r);
        off += r;
    }
    return true;
}

// Takes effect for the next lock() call; a wait already running keeps its old deadline.
void SetLockTimeout(int ms) { gLockTimeoutMs = ms; }
int LockTimeout() { return gLockTimeoutMs; }

uint32_t Crc32(const char* data, size_t n, uint32_t crc) {
    // The common CRC-32, eight bytes a step (slicing by eight): a commit of many rows
    // checksums their original bytes.
    struct Tables {
        // t[0][i] is the effect of one byte i; t[s][i] is the same byte followed by s zero bytes,
        // derived from t[s - 1].
        uint32_t t[8][256];
        Tables() {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[0][i] = c;
            }
            for (uint32_t i = 0; i < 256; ++i)
                for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
        }
    };
    static const Tables tables;
    const auto& t = tables.t;
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    // Inverted here and again on return, so feeding a result back in as crc continues the sum.
    // WriteJournal relies on this to checksum pieces that ReadJournal later checks as one block.
    crc = ~crc;
    for (; n >= 8; n -= 8, p += 8) {
        // The first four bytes are merged with the running value. Byte p[0] has seven more behind
        // it in this step and so uses t[7], while p[7] has none and uses t[0].
        const uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                   uint32_t(p[3]) << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

LockFile::LockFile(const QString& dir, bool writer)
    : dir_(dir), path_(JoinPath(dir, QString::fromLatin1(kJournalName))), writer_(writer) {}

// Closing the last descriptor of this open file also drops its byte locks.
LockFile::~LockFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LockFile::ensureOpen() {
    if (fd_ >= 0) {
        // A lock file deleted or replaced under us no longer excludes anybody: take the new one.
        struct stat st;
        if (::fstat(fd_, &st) == 0 && st.st_nlink > 0) return true;
        for (bool& h : held_)
            if (h) return true;  // never while holding locks on the old one
        ::close(fd_);
        fd_ = -1;
    }
    const QByteArray p = NativePath(path_);
    int fd = -1;
    if (writer_) {
        fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Saved at once, because the directory check may overwrite errno before the message is
            // built.
            const int err = errno;
            if (!DirExists(dir_))
                ThrowLost(
                    QStringLiteral("the database directory %1 is no longer available").arg(dir_));
            throw DbError(QStringLiteral("The lock file %1 of the database cannot be created (%2).")
                              .arg(path_, ErrnoText(err)));
        }
    } else {
        // A read-only descriptor can carry shared locks but no exclusive ones, which need write
        // access. A missing file is no error for a reader.
        fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    dev_ = uint64_t(st.st_dev);
    ino_ = uint64_t(st.st_ino);
    return true;
}

// Returns at once when the slot is already held, whatever mode is asked for, so a shared lock does
// not become exclusive here; unlock it first. Without an open file nothing is locked and holds()
// stays false.
void LockFile::lock(LockSlot slot, bool exclusive) {
    if (fd_ < 0 || held_[int(slot)]) return;
    struct flock fl;
    // The kernel demands l_pid to be 0 for open-file-description locks, which this clearing
    // provides.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = int(slot);
    fl.l_len = 1;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(LockTimeout());
    auto pause = std::chrono::microseconds(50);
    for (;;) {
        if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
            held_[int(slot)] = true;
            return;
        }
        const int err = errno;
        if (unsupported(err)) {
            held_[int(slot)] = true;  // a file system without locks: one program at a time
            return;
        }
        // EAGAIN and EACCES mean that somebody else holds the byte, and EINTR an interrupted call;
        // these are worth another try.
        if (err != EAGAIN && err != EACCES && err != EINTR)
            ThrowLost(QStringLiteral("the lock file %1 cannot be locked (%2)")
                          .arg(path_, ErrnoText(err)));
        if (Clock::now() >= deadline)
            ThrowLost(QStringLiteral("the database in %1 stayed locked by another program for "
                                     "more than %2 seconds")
                          .arg(dir_)
                          .arg(LockTimeout() / 1000.0));
        std::this_thread::sleep_for(pause);
        // The pause doubles from 50 microseconds up to a ceiling: 50, 100, 200, 400, 800, 1600,
        // then 2000 each time.
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
}

bool LockFile::tryLock(LockSlot slot, bool exclusive) {
    // True here does not prove a lock: without an open file there is nothing to take, and holds()
    // still says false.
    if (fd_ < 0 || held_[int(slot)]) return true;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = int(slot);
    fl.l_len = 1;
    if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0 && !unsupported(errno)) return false;
    held_[int(slot)] = true;
    return true;
}

void LockFile::unlock(LockSlot slot) {
    if (fd_ < 0 || !held_[int(slot)]) return;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = int(slot);
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    held_[int(slot)] = false;
}

const JournalFile* Journal::find(const QString& name) const {
    for (const JournalFile& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

// Looks at the magic and the nonce but not at the checksum, so a nonzero result may still belong
// to an incomplete journal; ReadJournal decides that. A stored nonce of 0 is reported as 1,
// because 0 means no journal.
uint32_t JournalLiveNonce(int fd) {
    char h[16];
    if (fd < 0 || !PreadAll(fd, h, sizeof h, 0)) return 0;
    if (std::memcmp(h, kMagic, 8) != 0) return 0;
    const uint32_t nonce = le32(h + 8);
    return nonce ? nonce : 1;
}

std::optional<Journal> ReadJournal(int fd) {
    char h[kJournalHeader];
    if (fd < 0 || !PreadAll(fd, h, sizeof h, 0)) return std::nullopt;
    if (std::memcmp(h, kMagic, 8) != 0) return std::nullopt;
    Journal j;
    j.nonce = le32(h + 8);
    const uint32_t len = le32(h + 12);
    const uint32_t crc = le32(h + 16);
    // A length the file cannot hold belongs to a damaged header: no complete journal, as
    // with a wrong checksum (and no allocation of gigabytes for it).
    struct stat st;
    if (::fstat(fd, &st) != 0 || int64_t(len) > int64_t(st.st_size) - kJournalHeader)
        return std::nullopt;
    QByteArray body(qsizetype(len), '\0');
    if (len > 0 && !PreadAll(fd, body.data(), len, kJournalHeader)) return std::nullopt;
    // Seeded with the header's nonce as in WriteJournal, so a body left from an earlier commit
    // does not pass under a new header.
    if (Crc32(body.constData(), size_t(body.size()), j.nonce) != crc) return std::nullopt;
    Reader r{body.constData(), body.constData() + body.size()};
    const uint64_t nfiles = r.take(4);
    // Testing r.ok in both loops stops a count larger than the data from adding empty entries.
    for (uint64_t i = 0; r.ok && i < nfiles; ++i) {
        JournalFile f;
        f.name = QString::fromUtf8(r.bytes(r.take(2)));
        f.size = int64_t(r.take(8));
        const uint64_t nranges = r.take(4);
        for (uint64_t k = 0; r.ok && k < nranges; ++k) {
            const int64_t off = int64_t(r.take(8));
            QByteArray b = r.bytes(r.take(4));
            f.ranges.emplace_back(off, std::move(b));
        }
        j.files.push_back(std::move(f));
    }
    if (!r.ok) return std::nullopt;
    return j;
}

// The body is the file count, then per file the name length, name, old size and range count, then
// per range the offset, length and bytes. One file with a 5-byte name and one 10-byte range takes
// 4 + 2 + 5 + 8 + 4 + 8 + 4 + 10 = 45 bytes.
void WriteJournal(int fd, Journal& j) {
    static std::mt19937 rng{std::random_device{}()};
    do j.nonce = rng();
    while (j.nonce == 0);
    // The body is written from its pieces: the small fields gathered in one buffer, the
    // original bytes from where they are (a large commit keeps megabytes of them).
    QByteArray small;
    // Offsets instead of pointers into small, because small may move in memory while it grows. The
    // byte arrays stay in j, which must not change until the write is done.
    std::vector<std::pair<qsizetype, const QByteArray*>> pieces;  // end of small part, bytes
    put32(small, uint32_t(j.files.size()));
    for (const JournalFile& f : j.files) {
        const QByteArray name = f.name.toUtf8();
        small.append(char(name.size() & 0xFF)).append(char(name.size() >> 8)).append(name);
        put64(small, uint64_t(f.size));
        put32(small, uint32_t(f.ranges.size()));
        for (const auto& [off, bytes] : f.ranges) {
            put64(small, uint64_t(off));
            put32(small, uint32_t(bytes.size()));
            pieces.emplace_back(small.size(), &bytes);
        }
    }
    std::vector<iovec> iov;
    iov.reserve(2 * pieces.size() + 2);
    char header[kJournalHeader] = {};
    // Listed first but filled in below, once length and checksum are known; the entry holds only
    // the address.
    iov.push_back({header, sizeof header});
    uint64_t bodyLen = 0;
    uint32_t crc = j.nonce;
    qsizetype from = 0;
    auto add = [&](const char* p, size_t n) {
        if (n == 0) return;
        iov.push_back({const_cast<char*>(p), n});
        crc = Crc32(p, n, crc);
        bodyLen += n;
    };
    for (const auto& [end, bytes] : pieces) {
        add(small.constData() + from, size_t(end - from));
        add(bytes->constData(), size_t(bytes->size()));
        from = end;
    }
    add(small.constData() + from, size_t(small.size() - from));
    std::memcpy(header, kMagic, 8);
    auto set32 = [](char* p, uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
    };
    set32(header + 8, j.nonce);
    set32(header + 12, uint32_t(bodyLen));
    set32(header + 16, crc);
    // The length field has 32 bits. A larger body skips the writing and takes the common error
    // path.
    bool ok = bodyLen <= 0xFFFFFFFFu;
    if (!ok) errno = EFBIG;
    int64_t off = 0;
    for (size_t i = 0; ok && i < iov.size();) {
        // The system accepts at most IOV_MAX pieces in one call, so a long list goes out in
        // several.
        const int n = int(std::min<size_t>(iov.size() - i, IOV_MAX));
        const ssize_t w = ::pwritev(fd, iov.data() + i, n, off);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            ok = false;
            break;
        }
        // With pieces of 64, 35 and 10 bytes and w = 100, done falls to 36, then to 1; the third
        // piece continues at its second byte with 9 left.
        off += w;
        // Past the pieces written whole; a piece written in part goes on from there.
        size_t done = size_t(w);
        while (i < iov.size() && done >= iov[i].iov_len) done -= iov[i++].iov_len;
        if (done > 0) {
            iov[i].iov_base = static_cast<char*>(iov[i].iov_base) + done;
            iov[i].iov_len -= done;
        }
    }
    if (!ok || ::fdatasync(fd) != 0) {
        // Kept for the message, since ClearJournal makes system calls of its own. Clearing removes
        // a header that may have reached the file before the failure.
        const int err = errno;
        ClearJournal(fd);
        throw DbError(QStringLiteral("The changes could not be saved: the journal of the database "
                                     "cannot be written (%1).")
                          .arg(ErrnoText(err)));
    }
}

void ClearJournal(int fd) {
    if (fd < 0) return;
    // Zeros over the magic are enough for both readers to see no journal; the old body may stay
    // behind.
    static const char zeros[kJournalHeader] = {};
    // Synced, so that a power cut cannot bring back a finished commit's journal and roll the
    // commit back at the next start.
    if (PwriteAll(fd, zeros, sizeof zeros, 0)) ::fdatasync(fd);
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > kJournalKeep)
        if (::ftruncate(fd, kJournalHeader) != 0) {
            // A long journal file costs only space; the cleared header is what counts.
        }
}

// Writes fixed bytes to fixed places, so a restore that was interrupted can be run again from the
// same journal.
void RestoreJournal(const QString& dir, const Journal& j) {
    for (const JournalFile& f : j.files) {
        const QString path = JoinPath(dir, f.name);
        const int fd = ::open(NativePath(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) continue;  // a table deleted since cannot be restored
            ThrowLost(QStringLiteral("the table file %1 cannot be restored (%2)")
                          .arg(path, ErrnoText(errno)));
        }
        bool ok = true;
        for (const auto& [off, bytes] : f.ranges)
            ok = ok && PwriteAll(fd, bytes.constData(), size_t(bytes.size()), off);
        // Cutting to the old size removes what the commit appended. The sync must succeed before
        // the caller may clear the journal.
        ok = ok && ::ftruncate(fd, f.size) == 0 && ::fdatasync(fd) == 0;
        const int err = errno;
        ::close(fd);
        if (!ok)
            ThrowLost(QStringLiteral("the table file %1 cannot be restored (%2)")
                          .arg(path, ErrnoText(err)));
    }
}

}  // namespace kvr::db

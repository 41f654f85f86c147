#include "Engine.h"

#include "platform/files/FileSys.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kvr::db {

namespace {

void statState(const struct stat& st, FileState* s) {
    s->dev = uint64_t(st.st_dev);
    s->ino = uint64_t(st.st_ino);
    s->size = int64_t(st.st_size);
    s->mtimeSec = int64_t(st.st_mtim.tv_sec);
    s->mtimeNsec = int64_t(st.st_mtim.tv_nsec);
}

bool validTableName(const QString& name) {
    if (name.isEmpty() || name.size() > 64) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_'))) return false;
    return true;
}

struct WriteFailure {
    int err;
    QString path;
};

CommitHook gCommitHook = nullptr;

void step(const char* name) {
    if (gCommitHook) gCommitHook(name);
}

}  // namespace

void SetCommitHook(CommitHook hook) { gCommitHook = hook; }

Core::Core(const QString& d, bool ro) : dir(d), readOnly(ro), lock_(d, !ro) {
    if (!DirExists(dir))
        ThrowLost(QStringLiteral("the database directory %1 does not exist").arg(dir));
    if (!readOnly) {
        // A writer puts right what a writer that died in a commit left behind. While another
        // connection holds the writer slot there is nothing to put right yet.
        lock_.ensureOpen();
        if (!lock_.tryLock(LockSlot::Writer, true)) return;
        writerTurn_ = true;
        try {
            recoverHotJournal();
        } catch (...) {
            writerTurn_ = false;
            lock_.unlock(LockSlot::Writer);
            throw;
        }
        writerTurn_ = false;
        lock_.unlock(LockSlot::Writer);
    } else {
        lock_.ensureOpen();
    }
}

Core::~Core() {
    if (writerTurn_) {
        dropChanges();
        lock_.unlock(LockSlot::Data);
        lock_.unlock(LockSlot::Writer);
    }
}

void Core::checkOpen() const {
    if (closed) throw DbError(QStringLiteral("The database %1 has been closed.").arg(dir));
}

std::shared_ptr<const sql::Statement> Core::parse(const QString& sql,
                                                  std::vector<Value>* numbers) {
    for (const RecentText& r : recent_)
        if (r.st && r.text == sql) {
            *numbers = r.numbers;
            return r.st;
        }
    if (!sql::Shape(sql, &shape_, numbers)) {
        numbers->clear();
        return sql::Parse(sql);  // says what is wrong with it
    }
    std::shared_ptr<const sql::Statement> st;
    auto it = statements_.constFind(shape_);
    if (it != statements_.constEnd()) {
        st = it.value();
    } else {
        st = sql::Parse(sql);
        if (statements_.size() >= 512) statements_.clear();
        statements_.insert(shape_, st);
    }
    RecentText& r = recent_[recentNext_];
    recentNext_ = (recentNext_ + 1) % int(std::size(recent_));
    r.text = sql;
    r.st = st;
    r.numbers = *numbers;
    return st;
}

bool Core::tableFileExists(const QString& name) const {
    if (!validTableName(name)) return false;
    const QString p = FindFile(dir, name + QStringLiteral(".DBF"));
    return !p.isEmpty() && QFileInfo(p).isFile();
}

[[noreturn]] static void throwMissing(const QString& dir, const QString& name) {
    if (!DirExists(dir))
        ThrowLost(QStringLiteral("the database directory %1 is no longer available").arg(dir));
    throw DbError(QStringLiteral("The table %1 does not exist in the database %2.").arg(name, dir));
}

std::shared_ptr<Table> Core::table(const QString& name) {
    checkOpen();
    // Statement after statement names the same table: its checked lower-case key is kept.
    if (lastKey_.isEmpty() || name != lastName_) {
        if (!validTableName(name))
            throw DbError(QStringLiteral("\"%1\" is not a table name.").arg(name));
        lastKey_ = name.toLower();
        lastName_ = name;
    }
    const QString key = lastKey_;
    std::shared_ptr<Table> t;
    auto it = tables_.find(key);
    if (it == tables_.end()) {
        const QString path = FindFile(dir, name + QStringLiteral(".DBF"));
        if (path.isEmpty()) throwMissing(dir, name);
        t = std::make_shared<Table>();
        t->key = key;
        t->path = path;
        t->fileName = QFileInfo(path).fileName();
        tables_[key] = t;
    } else {
        t = it->second;
    }
    if (!t->loaded || t->epoch != epoch_) refresh(*t);
    return t;
}

void Core::refresh(Table& t) {
    struct stat st;
    // The open file is still the table's while it has a name; only a deleted or replaced one
    // sends us to the directory.
    if (t.fd >= 0 && ::fstat(t.fd, &st) == 0 && st.st_nlink > 0) {
        checkFile(t, st);
        return;
    }
    QByteArray np = NativePath(t.path);
    if (::stat(np.constData(), &st) != 0) {
        const int err = errno;
        if (err != ENOENT && err != ENOTDIR)
            ThrowLost(QStringLiteral("the table file %1 cannot be read (%2)")
                          .arg(t.path, ErrnoText(err)));
        const QString p = FindFile(dir, t.key + QStringLiteral(".DBF"));
        if (p.isEmpty()) {
            const QString key = t.key;
            dropPlans();
            tables_.erase(key);
            throwMissing(dir, key);
        }
        t.path = p;
        t.fileName = QFileInfo(p).fileName();
        np = NativePath(p);
        if (::stat(np.constData(), &st) != 0)
            ThrowLost(QStringLiteral("the table file %1 cannot be read (%2)")
                          .arg(t.path, ErrnoText(errno)));
    }
    if (!S_ISREG(st.st_mode))
        throw DbError(QStringLiteral("The table file %1 is not a file.").arg(t.path));
    if (t.fd < 0 || t.fdDev != uint64_t(st.st_dev) || t.fdIno != uint64_t(st.st_ino)) {
        if (t.fd >= 0) ::close(t.fd);
        t.fd = -1;
        t.writable = false;
        t.loaded = false;
        int fd = -1;
        if (!readOnly) {
            fd = ::open(np.constData(), O_RDWR | O_CLOEXEC);
            if (fd >= 0) t.writable = true;
        }
        if (fd < 0) fd = ::open(np.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            ThrowLost(QStringLiteral("the table file %1 cannot be opened (%2)")
                          .arg(t.path, ErrnoText(errno)));
        struct stat fs;
        ::fstat(fd, &fs);
        t.fd = fd;
        t.fdDev = uint64_t(fs.st_dev);
        t.fdIno = uint64_t(fs.st_ino);
    }
    if (::fstat(t.fd, &st) != 0)
        ThrowLost(
            QStringLiteral("the table file %1 cannot be read (%2)").arg(t.path, ErrnoText(errno)));
    checkFile(t, st);
}

void Core::checkFile(Table& t, const struct stat& st) {
    FileState ns;
    statState(st, &ns);
    const int hn = int(std::min<int64_t>(ns.size, kDbfHeaderFixed));
    ns.header = QByteArray(hn, '\0');
    if (hn > 0 && !PreadAll(t.fd, ns.header.data(), size_t(hn), 0))
        ThrowLost(
            QStringLiteral("the table file %1 cannot be read (%2)").arg(t.path, ErrnoText(errno)));
    const JournalFile* jf = overlay_ ? overlay_->find(t.fileName) : nullptr;
    if (jf) ns.overlay = overlayNonce_;
    if (t.loaded && ns == t.state) {
        t.epoch = epoch_;
        return;
    }
    QByteArray buf(qsizetype(ns.size), '\0');
    if (ns.size > 0 && !PreadAll(t.fd, buf.data(), size_t(ns.size), 0))
        ThrowLost(
            QStringLiteral("the table file %1 cannot be read (%2)").arg(t.path, ErrnoText(errno)));
    if (jf) {
        // The bytes as they were before the commit of the writer that died in it.
        buf.resize(qsizetype(jf->size), '\0');
        for (const auto& [off, bytes] : jf->ranges)
            if (off >= 0 && off + bytes.size() <= buf.size())
                std::memcpy(buf.data() + off, bytes.constData(), size_t(bytes.size()));
    }
    try {
        DbfHeaderInfo info;
        SchemaPtr schema = ParseSchema(buf, t.path, t.key, &info);
        buf.resize(qsizetype(info.headerLen + info.recordCount * int64_t(info.recordLen)));
        t.adopt(std::move(buf), std::move(schema), info.recordCount, info.counter);
    } catch (...) {
        t.loaded = false;
        t.state = FileState{};
        throw;
    }
    t.state = ns;
    t.epoch = epoch_;
}

void Core::lockData() {
    // Without readers the data slot is free at once; otherwise the pending slot holds new
    // readers back until the present ones are done.
    if (lock_.tryLock(LockSlot::Data, true)) return;
    lock_.lock(LockSlot::Pending, true);
    try {
        lock_.lock(LockSlot::Data, true);
    } catch (...) {
        lock_.unlock(LockSlot::Pending);
        throw;
    }
    lock_.unlock(LockSlot::Pending);
}

void Core::unlockData() { lock_.unlock(LockSlot::Data); }

void Core::recoverHotJournal() {
    if (!JournalLiveNonce(lock_.fd())) return;
    lockData();
    try {
        const std::optional<Journal> j = ReadJournal(lock_.fd());
        if (j) RestoreJournal(dir, *j);
        ClearJournal(lock_.fd());
    } catch (...) {
        unlockData();
        throw;
    }
    unlockData();
    overlay_.reset();
    overlayNonce_ = 0;
    ++epoch_;
}

void Core::beginRead() {
    checkOpen();
    if (readDepth_++ > 0 || writerTurn_) return;
    ++epoch_;
    try {
        if (!lock_.ensureOpen()) {
            overlay_.reset();
            overlayNonce_ = 0;
            return;
        }
        lock_.lock(LockSlot::Pending, false);
        try {
            lock_.lock(LockSlot::Data, false);
        } catch (...) {
            lock_.unlock(LockSlot::Pending);
            throw;
        }
        lock_.unlock(LockSlot::Pending);
        // A live journal seen under the shared data lock belongs to a writer that died in
        // its commit: read the tables as they were before it.
        const uint32_t nonce = JournalLiveNonce(lock_.fd());
        if (nonce == 0) {
            overlay_.reset();
            overlayNonce_ = 0;
        } else if (!overlay_ || nonce != overlayNonce_) {
            overlay_ = ReadJournal(lock_.fd());
            overlayNonce_ = overlay_ ? nonce : 0;
        }
    } catch (...) {
        --readDepth_;
        throw;
    }
}

void Core::endRead() {
    if (--readDepth_ > 0 || writerTurn_) return;
    lock_.unlock(LockSlot::Data);
}

void Core::beginWrite() {
    checkOpen();
    if (readOnly)
        throw DbError(QStringLiteral("The database %1 is open for reading only.").arg(dir));
    if (explicitTxn_) return;
    lock_.ensureOpen();
    lock_.lock(LockSlot::Writer, true);
    writerTurn_ = true;
    ++epoch_;
    try {
        recoverHotJournal();
    } catch (...) {
        writerTurn_ = false;
        lock_.unlock(LockSlot::Writer);
        throw;
    }
}

void Core::endWrite(bool ok) {
    if (explicitTxn_) return;  // the transaction commits or rolls back as a whole
    try {
        if (ok)
            commitChanges();
        else
            dropChanges();
    } catch (...) {
        dropChanges();
        writerTurn_ = false;
        lock_.unlock(LockSlot::Writer);
        throw;
    }
    writerTurn_ = false;
    lock_.unlock(LockSlot::Writer);
}

void Core::touch(const std::shared_ptr<Table>& t) {
    if (!touched_.empty() && touched_.back() == t) return;  // row after row of one table
    if (std::find(touched_.begin(), touched_.end(), t) == touched_.end()) touched_.push_back(t);
}

void Core::beginTrans() {
    checkOpen();
    if (readOnly)
        throw DbError(QStringLiteral("The database %1 is open for reading only.").arg(dir));
    if (explicitTxn_) throw DbError(QStringLiteral("A transaction is already open."));
    beginWrite();
    explicitTxn_ = true;
}

void Core::commitTrans() {
    checkOpen();
    if (!explicitTxn_) throw DbError(QStringLiteral("There is no open transaction to commit."));
    explicitTxn_ = false;
    endWrite(true);
}

void Core::rollback() {
    checkOpen();
    if (!explicitTxn_) throw DbError(QStringLiteral("There is no open transaction to roll back."));
    explicitTxn_ = false;
    endWrite(false);
}

void Core::dropChanges() {
    dropPlans();
    // The tables read their files again; the indexes follow the rows that go back.
    for (const auto& t : touched_) {
        if (!t->changed) continue;
        t->state = FileState{};
        try {
            refresh(*t);
        } catch (...) {
            t->loaded = false;
        }
    }
    touched_.clear();
}

void Core::commitChanges() {
    struct Plan {
        Table* t;
        QByteArray header;
        std::vector<std::pair<int64_t, int64_t>> runs;  // rewritten records: offset, length
        std::vector<std::pair<int64_t, QByteArray>> writes;  // records, then the end mark
        std::vector<std::pair<int64_t, QByteArray>> tail;    // appended rows, end mark
        bool appends = false;
        int64_t truncate = -1;  // the file's new size when bytes beyond the end mark go
        uint32_t counter = 0;
    };
    std::vector<Plan> plans;
    size_t records = 0, appended = 0;
    bool samePage = true;
    const QDate today = QDate::currentDate();
    for (const auto& sp : touched_) {
        Table* t = sp.get();
        if (!t->changed) continue;
        if (!t->writable)
            throw DbError(QStringLiteral("The table file %1 is write-protected.").arg(t->path));
        Plan p;
        p.t = t;
        const int64_t hl = t->schema->headerLen, rl = t->schema->recordLen;
        p.counter = t->counter + 1;
        p.header = t->image.left(kDbfHeaderFixed);
        StampHeader(p.header.data(), t->count, p.counter, today);
        records += t->dirty.size();
        auto addRun = [&](int64_t first, int64_t n) {
            const int64_t off = hl + first * rl, len = n * rl;
            p.runs.emplace_back(off, len);
            if (off / 4096 != (off + len - 1) / 4096) samePage = false;
        };
        if (t->dirty.size() * 32 > size_t(t->committedCount)) {
            // Many rows: their marks give them in order without sorting.
            for (int64_t r = 0; r < t->committedCount;) {
                if (!t->dirtyMark[size_t(r)]) {
                    ++r;
                    continue;
                }
                int64_t e = r + 1;
                while (e < t->committedCount && t->dirtyMark[size_t(e)]) ++e;
                addRun(r, e - r);
                r = e;
            }
        } else {
            std::vector<uint32_t> d = t->dirty;
            std::sort(d.begin(), d.end());
            for (size_t i = 0; i < d.size();) {
                size_t j = i + 1;
                while (j < d.size() && d[j] == d[j - 1] + 1) ++j;
                addRun(d[i], int64_t(j - i));
                i = j;
            }
        }
        const int64_t end = hl + t->count * rl;
        if (t->count > t->committedCount) {
            // The new rows behind the old end mark, then the first row's deletion flag over
            // that mark: a reader that reads up to the end mark (and not to the count)
            // meets no row of a writer killed in between.
            const int64_t off = hl + t->committedCount * rl;
            QByteArray b = t->image.mid(qsizetype(off + 1));
            b.append(kDbfEof);
            appended += size_t(t->count - t->committedCount);
            p.tail.emplace_back(off + 1, std::move(b));
            p.tail.emplace_back(off, t->image.mid(qsizetype(off), 1));
            p.appends = true;
        }
        if (t->state.size > end + 1) {
            // Rows of an append that was killed before its count: gone with this commit.
            if (!p.appends) p.tail.emplace_back(end, QByteArray(1, kDbfEof));
            p.truncate = end + 1;
        }
        plans.push_back(std::move(p));
    }
    if (plans.empty()) {
        touched_.clear();
        return;
    }
    // One record rewritten inside one page, or one record appended before the count that
    // shows it, is atomic by itself; everything else goes through the journal.
    const bool single = plans.size() == 1 && ((records == 1 && appended == 0 && samePage) ||
                                              (records == 0 && appended == 1));

    // The original bytes of everything about to be changed, read from the files. Where a
    // table has many runs of rewritten records, runs lying close together are written as one
    // span with the records between them, which the file holds as the image does (checked
    // here, else the span ends there): a few large writes cost the file system far less than
    // thousands of small ones, and the records between come out as they were, so the journal
    // needs only the changed ones.
    constexpr size_t kManyRuns = 64;
    constexpr int64_t kGap = 64 * 1024, kSpan = 8 * 1024 * 1024;
    struct Span {
        size_t first, last;   // the runs first .. last-1
        int64_t start, stop;  // the bytes
    };
    std::vector<std::vector<Span>> spans(plans.size());
    size_t spanBytes = 0;
    for (size_t pi = 0; pi < plans.size(); ++pi) {
        const Plan& p = plans[pi];
        for (size_t i = 0; i < p.runs.size();) {
            size_t k = i + 1;
            const int64_t start = p.runs[i].first;
            while (p.runs.size() > kManyRuns && k < p.runs.size() &&
                   p.runs[k].first - (p.runs[k - 1].first + p.runs[k - 1].second) <= kGap &&
                   p.runs[k].first + p.runs[k].second - start <= kSpan)
                ++k;
            const int64_t stop =
                std::max(start, std::min(p.runs[k - 1].first + p.runs[k - 1].second,
                                         p.t->state.size));
            spans[pi].push_back({i, k, start, stop});
            spanBytes += size_t(stop - start);
            i = k;
        }
    }
    // The spans' bytes as the files hold them, read into one buffer that stays from commit to
    // commit (a large one is megabytes: fresh memory each time costs its page faults).
    if (commitBufSize_ < spanBytes) {
        commitBuf_.reset(new char[spanBytes]);
        commitBufSize_ = spanBytes;
    }
    size_t bufUsed = 0;
    Journal j;
    for (size_t pi = 0; pi < plans.size(); ++pi) {
        Plan& p = plans[pi];
        JournalFile f;
        f.name = p.t->fileName;
        f.size = p.t->state.size;
        auto read = [&](int64_t off, int64_t len, char* to) {
            if (len > 0 && !PreadAll(p.t->fd, to, size_t(len), off))
                ThrowLost(QStringLiteral("the table file %1 cannot be read (%2)")
                              .arg(p.t->path, ErrnoText(errno)));
        };
        auto keep = [&](int64_t off, int64_t len) {
            const int64_t end = std::min(off + len, f.size);
            if (end <= off) return;
            QByteArray b(qsizetype(end - off), Qt::Uninitialized);
            read(off, end - off, b.data());
            f.ranges.emplace_back(off, std::move(b));
        };
        keep(0, kDbfHeaderFixed);
        const char* image = p.t->image.constData();
        for (const Span& sp : spans[pi]) {
            char* file = commitBuf_.get() + bufUsed;
            bufUsed += size_t(sp.stop - sp.start);
            read(sp.start, sp.stop - sp.start, file);
            int64_t from = sp.start;  // the start of the span being written
            for (size_t r = sp.first; r < sp.last; ++r) {
                const int64_t off = p.runs[r].first;
                const int64_t len = std::min(off + p.runs[r].second, sp.stop) - off;
                if (len <= 0) continue;
                if (r > sp.first) {
                    const int64_t gap = p.runs[r - 1].first + p.runs[r - 1].second;
                    if (std::memcmp(file + (gap - sp.start), image + gap, size_t(off - gap)) !=
                        0) {
                        // Not as the image holds them: the records between stay unwritten.
                        p.writes.emplace_back(
                            from, QByteArray::fromRawData(image + from, qsizetype(gap - from)));
                        from = off;
                    }
                }
                f.ranges.emplace_back(
                    off, QByteArray::fromRawData(file + (off - sp.start), qsizetype(len)));
            }
            p.writes.emplace_back(
                from, QByteArray::fromRawData(image + from, qsizetype(sp.stop - from)));
        }
        for (auto& w : p.tail) {
            keep(w.first, w.second.size());
            p.writes.push_back(std::move(w));
        }
        if (p.truncate >= 0) keep(p.truncate, f.size - p.truncate);
        j.files.push_back(std::move(f));
    }

    lockData();
    try {
        if (!single) {
            WriteJournal(lock_.fd(), j);
            step("journal");
        }
        auto write = [](Plan& p, int64_t off, const QByteArray& b) {
            if (!PwriteAll(p.t->fd, b.constData(), size_t(b.size()), off))
                throw WriteFailure{errno, p.t->path};
            step("write");
        };
        for (Plan& p : plans) {
            if (single && !p.appends) write(p, 0, p.header);  // the change shows, then lands
            for (const auto& [off, bytes] : p.writes) write(p, off, bytes);
            // A power cut must not find a count whose record never reached the disk: that
            // table would be refused as damaged. The record goes down first.
            if (single && p.appends && ::fdatasync(p.t->fd) != 0)
                throw WriteFailure{errno, p.t->path};
            if (!single || p.appends) write(p, 0, p.header);
            if (p.truncate >= 0 && ::ftruncate(p.t->fd, p.truncate) != 0)
                throw WriteFailure{errno, p.t->path};
        }
        // A change that returned is on the disk, power cut or not.
        for (Plan& p : plans)
            if (::fdatasync(p.t->fd) != 0) throw WriteFailure{errno, p.t->path};
        if (!single) {
            step("synced");
            ClearJournal(lock_.fd());
        }
    } catch (const WriteFailure& w) {
        bool restored = true;
        try {
            RestoreJournal(dir, j);
        } catch (...) {
            restored = false;
        }
        // Bytes that could not be put back have their only copy in the journal: it stays live
        // for the next writer to restore and for readers to read through.
        if (!single && restored) ClearJournal(lock_.fd());
        unlockData();
        for (Plan& p : plans) p.t->state = FileState{};
        if (!restored)
            ThrowLost(QStringLiteral("the table file %1 could not be written (%2)")
                          .arg(w.path, ErrnoText(w.err)));
        throw DbError(QStringLiteral("The changes could not be written to %1 (%2); nothing was "
                                     "changed.")
                          .arg(w.path, ErrnoText(w.err)));
    } catch (...) {
        unlockData();
        throw;
    }
    unlockData();
    for (Plan& p : plans) {
        Table* t = p.t;
        t->counter = p.counter;
        struct stat st;
        if (::fstat(t->fd, &st) == 0) {
            statState(st, &t->state);
            t->state.header = p.header;
            t->state.overlay = 0;
        } else {
            t->state = FileState{};
        }
        t->clearChanges();
    }
    touched_.clear();
}

void Core::beginDefinition() {
    checkOpen();
    dropPlans();
    if (readOnly)
        throw DbError(QStringLiteral("The database %1 is open for reading only.").arg(dir));
    if (explicitTxn_)
        throw DbError(QStringLiteral("Tables and indexes cannot be defined inside a transaction."));
    beginWrite();
}

void Core::endDefinition() { endWrite(true); }

void Core::createTable(const TableDef& def) {
    if (!validTableName(def.name))
        throw DbError(QStringLiteral("\"%1\" is not a table name.").arg(def.name));
    beginDefinition();
    try {
        if (tableFileExists(def.name))
            throw DbError(QStringLiteral("The table %1 already exists in the database %2.")
                              .arg(def.name, dir));
        const QByteArray bytes = BuildTableFile(def);
        const QString fileName = def.name.toUpper() + QStringLiteral(".DBF");
        const QString path = JoinPath(dir, fileName);
        const QString tmp = JoinPath(dir, QLatin1Char('.') + fileName + QStringLiteral(".new"));
        // Written aside and renamed, so that no reader ever meets half a table.
        const int fd =
            ::open(NativePath(tmp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        bool ok = fd >= 0 && PwriteAll(fd, bytes.constData(), size_t(bytes.size()), 0) &&
                  ::fdatasync(fd) == 0;
        int err = errno;
        if (fd >= 0) ::close(fd);
        if (ok && ::rename(NativePath(tmp).constData(), NativePath(path).constData()) != 0) {
            ok = false;
            err = errno;
        }
        if (!ok) {
            ::unlink(NativePath(tmp).constData());
            if (!DirExists(dir))
                ThrowLost(
                    QStringLiteral("the database directory %1 is no longer available").arg(dir));
            throw DbError(QStringLiteral("The table %1 cannot be created in %2 (%3).")
                              .arg(def.name, dir, ErrnoText(err)));
        }
        tables_.erase(def.name.toLower());
    } catch (...) {
        endWrite(false);
        throw;
    }
    endDefinition();
}

void Core::dropTable(const QString& name, bool ignoreMissing) {
    beginDefinition();
    try {
        const QString path =
            validTableName(name) ? FindFile(dir, name + QStringLiteral(".DBF")) : QString();
        if (path.isEmpty()) {
            if (!DirExists(dir))
                ThrowLost(
                    QStringLiteral("the database directory %1 is no longer available").arg(dir));
            if (!ignoreMissing)
                throw DbError(QStringLiteral("The table %1 does not exist in the database %2.")
                                  .arg(name, dir));
        } else if (::unlink(NativePath(path).constData()) != 0) {
            throw DbError(
                QStringLiteral("The table %1 cannot be deleted (%2).").arg(name, ErrnoText(errno)));
        }
        tables_.erase(name.toLower());
    } catch (...) {
        endWrite(false);
        throw;
    }
    endDefinition();
}

void Core::createIndex(const QString& name, const QString& column) {
    beginDefinition();
    try {
        std::shared_ptr<Table> t = table(name);
        const int i = t->schema->find(column);
        if (i < 0)
            throw DbError(
                QStringLiteral("The table %1 has no column %2 to index.").arg(name, column));
        if (t->schema->fields[size_t(i)].indexed)
            throw DbError(
                QStringLiteral("The table %1 already has an index %2.").arg(name, column));
        if (!t->writable)
            throw DbError(QStringLiteral("The table file %1 is write-protected.").arg(t->path));
        QByteArray header = t->image.left(kDbfHeaderFixed);
        StampHeader(header.data(), t->count, t->counter + 1, QDate::currentDate());
        const char flag = 1;
        lockData();
        const bool ok =
            PwriteAll(t->fd, &flag, 1,
                      kDbfHeaderFixed + int64_t(kDbfDescriptor) * i + kDbfIndexFlagOffset) &&
            PwriteAll(t->fd, header.constData(), size_t(header.size()), 0);
        const int err = errno;
        unlockData();
        t->state = FileState{};
        if (!ok)
            throw DbError(QStringLiteral("The index %1 cannot be created on %2 (%3).")
                              .arg(column, name, ErrnoText(err)));
    } catch (...) {
        endWrite(false);
        throw;
    }
    endDefinition();
}

}  // namespace kvr::db

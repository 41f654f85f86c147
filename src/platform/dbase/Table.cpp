/*
 * Keeps one table's records in memory and its hash indexes in step with them. An index is built by
 * a full scan when first asked for; after that setRecord, appendRecord and adopt report each
 * changed record through rekey, which moves it between keys. Key lists only take additions then,
 * so lookup sorts, removes doubles and compacts when it has to, and its rows are candidates to be
 * checked against the record. Changes since the last commit are held as a list of rewritten rows
 * plus the range from committedCount to count.
 */
#include "Table.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace kvr::db {

void Index::reset() {
    map_.clear();
    built_ = false;
}

namespace {
constexpr uint64_t kFoldSeed = 0x243F6A8885A308D3ull;
// One mixing step that both fold and keyOf run from the same seed. The order of the parts matters,
// so a key folded in another column order finds nothing.
uint64_t foldStep(uint64_t h, const IndexKey& k) {
    uint64_t x = uint64_t(k.num);
    if (!k.text.isEmpty()) x ^= uint64_t(::qHash(k.text)) * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ x) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}
}  // namespace

// Meant for two or more columns: keyOf returns the plain field key for a single column, which a
// fold of one part would not match.
IndexKey Index::fold(const IndexKey* parts, size_t n) {
    uint64_t h = kFoldSeed;
    for (size_t i = 0; i < n; ++i) h = foldStep(h, parts[i]);
    IndexKey out;
    out.num = int64_t(h);
    return out;
}

bool Index::keyOf(const DbfSchema& s, const char* rec, int64_t recno, IndexKey* key) const {
    if (fields_.size() == 1) return FieldKey(s, s.fields[size_t(fields_[0])], rec, recno, key);
    uint64_t h = kFoldSeed;
    IndexKey k;
    for (int f : fields_) {
        // One column without a key keeps the whole row out of a compound index.
        if (!FieldKey(s, s.fields[size_t(f)], rec, recno, &k)) return false;
        h = foldStep(h, k);
    }
    key->num = int64_t(h);
    // The text takes part in comparing keys, so a reused key must not carry an old one over.
    key->text.clear();
    return true;
}

void Index::build(const Table& t) {
    reset();
    const DbfSchema& s = *t.schema;
    IndexKey k;
    // Ascending record numbers leave each new list sorted, as Posting assumes by default.
    for (int64_t r = 0; r < t.count; ++r) {
        const char* rec = t.record(r);
        if (RecordDeleted(s, rec, r)) continue;
        if (keyOf(s, rec, r, &k)) map_[k].recs.push_back(uint32_t(r));
    }
    // Set last: if a malformed field throws during the scan, the index still counts as not built
    // and the next use starts over.
    built_ = true;
}

void Index::add(const IndexKey& k, uint32_t rec) {
    Posting& p = map_[k];
    // A row that left a key and came back is listed twice. With 3, 7, 9 listed, adding 7 again
    // gives 3, 7, 9, 7 and clears sorted; lookup later restores 3, 7, 9.
    if (!p.recs.empty() && rec <= p.recs.back()) p.sorted = false;
    p.recs.push_back(rec);
}

// Only counts the departure, since finding the row in a long list would cost a search at each
// change.
void Index::left(const IndexKey& k) {
    auto it = map_.find(k);
    if (it != map_.end()) ++it->second.stale;
}

// An upper bound: rows that have left and doubles still count, and nothing is sorted or compacted
// here.
size_t Index::estimate(const IndexKey& k) const {
    auto it = map_.find(k);
    return it == map_.end() ? 0 : it->second.recs.size();
}

// The result refers to the index's own list, so a later add, reset or compaction changes or ends
// it.
const std::vector<uint32_t>& Index::lookup(const Table& t, const IndexKey& k) {
    static const std::vector<uint32_t> none;
    auto it = map_.find(k);
    if (it == map_.end()) return none;
    Posting& p = it->second;
    if (!p.sorted) {
        std::sort(p.recs.begin(), p.recs.end());
        p.recs.erase(std::unique(p.recs.begin(), p.recs.end()), p.recs.end());
        p.sorted = true;
    }
    // Compacting reads every listed record, so it waits until many are stale. A list of 100 needs
    // more than 66 departures, a list of 4 more than 18.
    if (p.stale > p.recs.size() / 2 + 16) {
        // Drop the rows that have left this key since they were listed.
        const DbfSchema& s = *t.schema;
        IndexKey cur;
        auto keep = [&](uint32_t r) {
            if (int64_t(r) >= t.count) return false;
            try {
                const char* rec = t.record(r);
                return !RecordDeleted(s, rec, r) && keyOf(s, rec, r, &cur) && cur == k;
            } catch (const DbError&) {
                return true;  // the statement's own check reports the damage
            }
        };
        p.recs.erase(
            std::remove_if(p.recs.begin(), p.recs.end(), [&](uint32_t r) { return !keep(r); }),
            p.recs.end());
        p.stale = 0;
    }
    return p.recs;
}

Table::~Table() {
    if (fd >= 0) ::close(fd);
}

// Null for a field out of range or without an index. Building may throw DbError on a malformed
// field.
Index* Table::index(int field) {
    if (field < 0 || size_t(field) >= indexes.size() || !indexes[size_t(field)]) return nullptr;
    Index* ix = indexes[size_t(field)].get();
    if (!ix->built()) ix->build(*this);
    return ix;
}

Index* Table::compound(const int* fields, size_t n) {
    for (auto& c : compounds)
        if (c->fields().size() == n && std::equal(fields, fields + n, c->fields().begin())) {
            // Needed when adopt has reset the index, or when an earlier build threw after the
            // index was already in the list.
            if (!c->built()) c->build(*this);
            return c.get();
        }
    // Each compound index adds work to every rekey, hence the limit of eight; the caller must cope
    // with null.
    if (compounds.size() >= 8) return nullptr;
    compounds.push_back(std::make_unique<Index>(std::vector<int>(fields, fields + n)));
    compounds.back()->build(*this);
    return compounds.back().get();
}

// Must run while the old bytes can still be read. A null oldRec means a new row. Indexes not built
// yet are skipped, as their first build reads the image anyway.
void Table::rekey(int64_t r, const char* oldRec, const char* newRec) {
    const DbfSchema& s = *schema;
    // The first byte holds the deletion mark; if it differs, the row enters or leaves indexes even
    // with equal columns. Checking indexedFields covers the compounds too, as they are made over
    // indexed fields.
    if (oldRec && newRec && oldRec[0] == newRec[0]) {
        // Most changes leave every indexed column as it was.
        bool same = true;
        for (int fi : indexedFields) {
            const DbfField& f = s.fields[size_t(fi)];
            if (!SameBytes(oldRec + f.offset, newRec + f.offset, f.length)) {
                same = false;
                break;
            }
        }
        if (same) return;
    }
    auto follow = [&](Index& ix) {
        if (!ix.built()) return;
        if (oldRec && newRec && oldRec[0] == newRec[0]) {
            bool same = true;
            for (int fi : ix.fields()) {
                const DbfField& f = s.fields[size_t(fi)];
                if (std::memcmp(oldRec + f.offset, newRec + f.offset, size_t(f.length)) != 0) {
                    same = false;
                    break;
                }
            }
            if (same) return;
        }
        IndexKey ko, kn;
        bool ho = false, hn = false;
        try {
            ho = oldRec && !RecordDeleted(s, oldRec, r) && ix.keyOf(s, oldRec, r, &ko);
            hn = newRec && !RecordDeleted(s, newRec, r) && ix.keyOf(s, newRec, r, &kn);
        } catch (const DbError&) {
            // A malformed field: the index is rebuilt (and reports it) when next used.
            ix.reset();
            return;
        }
        // Different bytes can still give the same key; the row then stays listed once and nothing
        // becomes stale.
        if (ho && hn && ko == kn) return;
        if (ho) ix.left(ko);
        if (hn) ix.add(kn, uint32_t(r));
    };
    for (auto& ix : indexes)
        if (ix) follow(*ix);
    for (auto& ix : compounds) follow(*ix);
}

void Table::adopt(QByteArray newImage, SchemaPtr newSchema, int64_t newCount, uint32_t newCounter) {
    // Record offsets and field numbers carry over only if descriptors and header length agree.
    // Otherwise, and on the first load, all indexes are made anew, unbuilt.
    const bool sameLayout = loaded && schema && schema->descriptors == newSchema->descriptors &&
                            schema->headerLen == newSchema->headerLen;
    if (!sameLayout) {
        compounds.clear();
        indexes.clear();
        indexedFields.clear();
        indexes.resize(newSchema->fields.size());
        for (size_t i = 0; i < newSchema->fields.size(); ++i)
            if (newSchema->fields[i].indexed) {
                indexes[i] = std::make_unique<Index>(int(i));
                indexedFields.push_back(int(i));
            }
    } else if (newCount < count) {
        // A shorter file leaves listed numbers beyond its end, so the indexes are emptied and
        // rebuilt on next use.
        for (auto& ix : indexes)
            if (ix) ix->reset();
        for (auto& ix : compounds) ix->reset();
    } else {
        const int rl = newSchema->recordLen;
        const char* oldBase = image.constData() + schema->headerLen;
        const char* newBase = newImage.constData() + newSchema->headerLen;
        // The old image includes changes not yet written, which the indexes already follow, so
        // comparing against it also takes those back. With 100 old and 102 new records, rows 0 to
        // 99 are compared and 100 and 101 added.
        for (int64_t r = 0; r < newCount; ++r) {
            const char* nr = newBase + r * rl;
            if (r < count) {
                const char* orr = oldBase + r * rl;
                if (std::memcmp(orr, nr, size_t(rl)) != 0) rekey(r, orr, nr);
            } else {
                rekey(r, nullptr, nr);
            }
        }
    }
    // Replaced only now, because the loop above and rekey read the old image and schema.
    image = std::move(newImage);
    schema = std::move(newSchema);
    count = newCount;
    counter = newCounter;
    committedCount = newCount;
    clearChanges();
    loaded = true;
}

void Table::markDirty(int64_t r) {
    changed = true;
    // Appended rows need no entry: they are the ones from committedCount up.
    if (r >= committedCount) return;
    if (dirtyMark.size() < size_t(committedCount)) dirtyMark.resize(size_t(committedCount), false);
    // The mark keeps a row changed several times in the dirty list just once.
    if (!dirtyMark[size_t(r)]) {
        dirtyMark[size_t(r)] = true;
        dirty.push_back(uint32_t(r));
    }
}

bool Table::setRecord(int64_t r, const char* bytes) {
    const int rl = schema->recordLen;
    char* dst = image.data() + schema->headerLen + r * int64_t(rl);
    if (std::memcmp(dst, bytes, size_t(rl)) == 0) return false;
    // dst still holds the old record here; after the copy the old key would be lost.
    rekey(r, dst, bytes);
    std::memcpy(dst, bytes, size_t(rl));
    markDirty(r);
    return true;
}

// Does not call rekey, so passing an indexed field would leave its lists wrong.
bool Table::setFields(int64_t r, const char* rec, const int* fields, size_t n) {
    const int rl = schema->recordLen;
    char* dst = nullptr;
    for (size_t i = 0; i < n; ++i) {
        const DbfField& f = schema->fields[size_t(fields[i])];
        if (SameBytes(image.constData() + schema->headerLen + r * int64_t(rl) + f.offset,
                      rec + f.offset, f.length))
            continue;
        // The writable pointer is taken at the first real difference, so an unchanged record never
        // makes a shared image copy itself.
        if (!dst) dst = image.data() + schema->headerLen + r * int64_t(rl);
        CopyBytes(dst + f.offset, rec + f.offset, f.length);
    }
    if (!dst) return false;
    markDirty(r);
    return true;
}

void Table::appendRecord(const char* bytes) {
    const int rl = schema->recordLen;
    image.append(bytes, rl);
    const int64_t r = count++;
    // bytes must lie outside the image, since the append above may have moved its buffer.
    rekey(r, nullptr, bytes);
    markDirty(r);
}

void Table::clearChanges() {
    dirty.clear();
    dirtyMark.clear();
    changed = false;
    committedCount = count;
}

QByteArray Table::blankRecord() const { return QByteArray(schema->recordLen, ' '); }

}  // namespace kvr::db

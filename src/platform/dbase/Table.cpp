#include "Table.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace kvr::db {

void Index::reset() {
    map_.clear();
    built_ = false;
}

void Index::build(const Table& t) {
    reset();
    const DbfSchema& s = *t.schema;
    const DbfField& f = s.fields[size_t(field_)];
    IndexKey k;
    for (int64_t r = 0; r < t.count; ++r) {
        const char* rec = t.record(r);
        if (RecordDeleted(s, rec, r)) continue;
        if (FieldKey(s, f, rec, r, &k)) map_[k].recs.push_back(uint32_t(r));
    }
    built_ = true;
}

void Index::add(const IndexKey& k, uint32_t rec) {
    Posting& p = map_[k];
    if (!p.recs.empty() && rec <= p.recs.back()) p.sorted = false;
    p.recs.push_back(rec);
}

void Index::left(const IndexKey& k) {
    auto it = map_.find(k);
    if (it != map_.end()) ++it->second.stale;
}

size_t Index::estimate(const IndexKey& k) const {
    auto it = map_.find(k);
    return it == map_.end() ? 0 : it->second.recs.size();
}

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
    if (p.stale > p.recs.size() / 2 + 16) {
        // Drop the rows that have left this key since they were listed.
        const DbfSchema& s = *t.schema;
        const DbfField& f = s.fields[size_t(field_)];
        IndexKey cur;
        auto keep = [&](uint32_t r) {
            if (int64_t(r) >= t.count) return false;
            try {
                const char* rec = t.record(r);
                return !RecordDeleted(s, rec, r) && FieldKey(s, f, rec, r, &cur) && cur == k;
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

Index* Table::index(int field) {
    if (field < 0 || size_t(field) >= indexes.size() || !indexes[size_t(field)]) return nullptr;
    Index* ix = indexes[size_t(field)].get();
    if (!ix->built()) ix->build(*this);
    return ix;
}

void Table::rekey(int64_t r, const char* oldRec, const char* newRec) {
    const DbfSchema& s = *schema;
    for (auto& ix : indexes) {
        if (!ix || !ix->built()) continue;
        const DbfField& f = s.fields[size_t(ix->field())];
        if (oldRec && newRec &&
            std::memcmp(oldRec + f.offset, newRec + f.offset, size_t(f.length)) == 0 &&
            oldRec[0] == newRec[0])
            continue;
        IndexKey ko, kn;
        bool ho = false, hn = false;
        try {
            ho = oldRec && !RecordDeleted(s, oldRec, r) && FieldKey(s, f, oldRec, r, &ko);
            hn = newRec && !RecordDeleted(s, newRec, r) && FieldKey(s, f, newRec, r, &kn);
        } catch (const DbError&) {
            // A malformed field: the index is rebuilt (and reports it) when next used.
            ix->reset();
            continue;
        }
        if (ho && hn && ko == kn) continue;
        if (ho) ix->left(ko);
        if (hn) ix->add(kn, uint32_t(r));
    }
}

void Table::adopt(QByteArray newImage, SchemaPtr newSchema, int64_t newCount, uint32_t newCounter) {
    const bool sameLayout = loaded && schema && schema->descriptors == newSchema->descriptors &&
                            schema->headerLen == newSchema->headerLen;
    if (!sameLayout) {
        indexes.clear();
        indexes.resize(newSchema->fields.size());
        for (size_t i = 0; i < newSchema->fields.size(); ++i)
            if (newSchema->fields[i].indexed) indexes[i] = std::make_unique<Index>(int(i));
    } else if (newCount < count) {
        for (auto& ix : indexes)
            if (ix) ix->reset();
    } else {
        const int rl = newSchema->recordLen;
        const char* oldBase = image.constData() + schema->headerLen;
        const char* newBase = newImage.constData() + newSchema->headerLen;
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
    if (r >= committedCount) return;
    if (dirtyMark.size() < size_t(committedCount)) dirtyMark.resize(size_t(committedCount), false);
    if (!dirtyMark[size_t(r)]) {
        dirtyMark[size_t(r)] = true;
        dirty.push_back(uint32_t(r));
    }
}

void Table::setRecord(int64_t r, const char* bytes) {
    const int rl = schema->recordLen;
    char* dst = image.data() + schema->headerLen + r * int64_t(rl);
    if (std::memcmp(dst, bytes, size_t(rl)) == 0) return;
    rekey(r, dst, bytes);
    std::memcpy(dst, bytes, size_t(rl));
    markDirty(r);
}

void Table::appendRecord(const char* bytes) {
    const int rl = schema->recordLen;
    image.append(bytes, rl);
    const int64_t r = count++;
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

/*
 * Gives callers recordsets and a database handle over a shared Core, which does the selecting,
 * writing and transactions. A Recordset holds a ResultSet of row numbers and a position; reading a
 * field finds the row's bytes and decodes them on demand. Changes go through Edit or AddNew,
 * SetField and Update, which collect encoded bytes in one reusable record and pass the Core the
 * list of fields set; StoreFields does the same in one call and writes only differences. Moving,
 * cancelling or closing drops an edit that was not updated.
 */
#include "Database.h"

#include "Engine.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileSys.h"

#include <cstring>
#include <optional>

namespace kvr::db {

// ---- Recordset -----------------------------------------------------------------------------

class DatabaseImpl {
public:
    std::shared_ptr<Core> core;
};

class RecordsetImpl {
public:
    // Shared with the Database, so a recordset left over after it still has a valid Core, by then
    // marked closed.
    std::shared_ptr<Core> core;
    OpenMode mode = OpenMode::ReadOnly;
    ResultSet rs;
    // An index into rs.rows: -1 stands before the first row and count() behind the last.
    int64_t pos = 0;
    bool open = true;
    enum class Editing { None, Edit, Add } editing = Editing::None;
    // The row being edited: the fields set (in the order they were first set, and a mark per
    // field), their bytes, encoded by SetField at the fields' places, and the values set,
    // which read back as given. A whole number in a whole-number column reads back from its
    // bytes as the same value, so it is not kept as a value.
    std::vector<std::optional<Value>> buffer;
    std::vector<int> setList;
    std::vector<uint8_t> isSet;
    // One whole record. Bytes of earlier edits stay in it, so only the places of the fields in
    // setList mean anything.
    QByteArray edited;
    std::vector<int> differ;  // StoreFields: the fields whose bytes change

    // The last text read from each field: a row after row of the same few texts (a status
    // column) reads them without making a new string each time.
    struct TextMemo {
        // No text has the length -1, so the first read of a column misses the memo.
        int len = -1;
        char bytes[24];
        QString text;
    };
    mutable std::vector<TextMemo> memo;

    int64_t count() const { return int64_t(rs.rows.size()); }
    // Computed rows bring their own column names; stored rows list indexes into the table's
    // schema.
    int fieldCount() const { return int(rs.computed ? rs.names.size() : rs.fields.size()); }

    void checkOpen() const {
        if (!open) throw DbError(QStringLiteral("The recordset is closed."));
    }
    void checkField(int i) const {
        checkOpen();
        if (i < 0 || i >= fieldCount())
            throw DbError(QStringLiteral("The recordset has no field %1.").arg(i));
    }
    // For stored rows and a checked i only. With the columns 3 and 1 selected, rs.fields is {3, 1}
    // and field(0) is schema field 3.
    const DbfField& field(int i) const { return rs.schema->fields[size_t(rs.fields[size_t(i)])]; }
    // The first match wins when two columns have the same name; an unknown name throws instead of
    // returning an index.
    int find(const QString& name) const {
        checkOpen();
        for (int i = 0; i < fieldCount(); ++i) {
            const QString& n = rs.computed ? rs.names[size_t(i)] : field(i).name;
            if (SameName(n, name)) return i;
        }
        throw DbError(QStringLiteral("The recordset has no field %1.").arg(name));
    }
    void checkCurrent() const {
        checkOpen();
        if (pos < 0 || pos >= count()) throw DbError(QStringLiteral("There is no current row."));
    }
    // The buffers are kept from row to row and sized again only when the field count or record
    // length no longer fits. It needs rs.schema.
    void prepareEdit() {
        if (buffer.size() != size_t(fieldCount()) || edited.size() != rs.schema->recordLen)
            [[unlikely]] sizeEdit();
    }
    [[gnu::noinline]] void sizeEdit() {
        buffer.assign(size_t(fieldCount()), std::nullopt);
        isSet.assign(size_t(fieldCount()), 0);
        edited = QByteArray(rs.schema->recordLen, ' ');
    }
    // An edit still under way is dropped without being written. It must be left before the buffers
    // are sized, because sizeEdit clears the marks but not setList.
    void startEdit(Editing how) {
        leaveEdit();
        prepareEdit();
        editing = how;
    }
    void leaveEdit() {
        editing = Editing::None;
        // Only the fields set are cleared, so the cost follows their number and not the table's
        // width. This relies on every filled buffer entry having gone through markSet.
        for (int i : setList) {
            buffer[size_t(i)].reset();
            isSet[size_t(i)] = 0;
        }
        setList.clear();
    }
    void markSet(int i) {
        if (!isSet[size_t(i)]) {
            isSet[size_t(i)] = 1;
            setList.push_back(i);
        }
    }

    // Trailing blanks and NUL bytes do not count: "AB   " has the length 2, and a field of nothing
    // else reads as an empty Value. Texts over 24 bytes bypass the memo.
    Value text(int i, const DbfSchema& s, const DbfField& f, const char* rec, int64_t r) const {
        const char* p = rec + f.offset;
        int e = f.length;
        while (e > 0 && (p[e - 1] == ' ' || p[e - 1] == '\0')) --e;
        if (e == 0) return {};
        if (e > int(sizeof(TextMemo::bytes))) return DecodeField(s, f, rec, r);
        if (memo.size() != size_t(fieldCount())) memo.resize(size_t(fieldCount()));
        TextMemo& m = memo[size_t(i)];
        // Length and bytes must both match; on a hit the QString is reused without decoding.
        if (m.len != e || std::memcmp(m.bytes, p, size_t(e)) != 0) {
            m.text = FromCp1252(QByteArray::fromRawData(p, e));
            std::memcpy(m.bytes, p, size_t(e));
            m.len = e;
        }
        return Value(m.text);
    }

    // Called after a quick check has failed; it repeats the checks one by one to find the right
    // message. When index, position and schema hold, what remains is a record number beyond the
    // table's count.
    [[noreturn]] [[gnu::noinline]] void failValue(int i) const {
        checkField(i);
        checkCurrent();
        const Table& t = *rs.table;
        if (t.schema != rs.schema && t.schema->descriptors != rs.schema->descriptors)
            throw DbError(QStringLiteral("The table %1 was replaced since the recordset was "
                                         "opened.")
                              .arg(t.key));
        throw DbError(QStringLiteral("The row of table %1 no longer exists.").arg(t.key));
    }

    // The stored field i of the current row: its schema, field and record. False for a
    // computed row (rs.values holds it). Field values are read row after row: the checks come
    // first and the errors out of the way.
    [[gnu::always_inline]] bool locate(int i, const DbfSchema** s, const DbfField** f,
                                       const char** rec) const {
        // The cast turns a negative index into a huge one, so a single comparison covers both
        // ends.
        if (!open || size_t(i) >= size_t(fieldCount()) || pos < 0 || pos >= count())
            failValue(i);
        if (rs.computed) return false;
        const uint32_t r = rs.rows[size_t(pos)];
        const int fi = rs.fields[size_t(i)];
        // With a table, the bytes come from its present state, so changes made since opening are
        // seen, and both layout and row number must be checked again. A different schema object
        // with equal descriptors still counts as the same table. Without a table, the record is
        // found in the image: with a header of 97 bytes and records of 30, record 2 starts at 97 +
        // 2 * 30 = 157.
        if (const Table* t = rs.table.get()) {
            if ((t->schema != rs.schema && t->schema->descriptors != rs.schema->descriptors) ||
                int64_t(r) >= t->count)
                failValue(i);
            *s = t->schema.get();
            *rec = t->record(r);
        } else {
            *s = rs.schema.get();
            *rec = rs.image.constData() + (*s)->headerLen + int64_t(r) * (*s)->recordLen;
        }
        *f = &(*s)->fields[size_t(fi)];
        return true;
    }

    Value value(int i) const {
        // During an edit, fields already set answer first, from the kept value or from the encoded
        // bytes. An unset field is empty in a new row, but in an edited row it falls through to
        // the stored one.
        if (editing != Editing::None && open && size_t(i) < size_t(fieldCount())) [[unlikely]] {
            if (buffer[size_t(i)]) return *buffer[size_t(i)];
            if (isSet[size_t(i)]) {
                const DbfField& f = field(i);
                int64_t v = 0;
                QuickInteger(edited.constData() + f.offset, f.length, &v);
                return Value(v);
            }
            if (editing == Editing::Add) return {};
        }
        const DbfSchema* s;
        const DbfField* f;
        const char* rec;
        // Computed values lie row after row: with three columns, column 1 of row 2 is element 2 *
        // 3 + 1 = 7.
        if (!locate(i, &s, &f, &rec))
            return rs.values[size_t(pos) * size_t(fieldCount()) + size_t(i)];
        const int64_t r = rs.rows[size_t(pos)];
        if (f->col == ColType::Integer || f->col == ColType::Long) {
            int64_t v = 0;
            // Above 0 a number was read and 0 means an empty field; a negative result leaves the
            // bytes to DecodeField.
            const int q = QuickInteger(rec + f->offset, f->length, &v);
            if (q > 0) return Value(v);
            if (q == 0) return {};
        } else if (f->type == 'C') {
            return text(i, *s, *f, rec, r);
        }
        return DecodeField(*s, *f, rec, r);
    }
};

Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : d(std::move(impl)) {}
Recordset::~Recordset() = default;

// An empty result is at its end and at its beginning at once, so a loop on Eof does not start.
bool Recordset::Eof() const {
    d->checkOpen();
    return d->count() == 0 || d->pos >= d->count();
}

bool Recordset::Bof() const {
    d->checkOpen();
    return d->count() == 0 || d->pos < 0;
}

void Recordset::MoveFirst() {
    d->checkOpen();
    // The edit is dropped before the row check, so it is lost even when the move then throws.
    d->leaveEdit();
    if (d->count() == 0) throw DbError(QStringLiteral("There is no current row."));
    d->pos = 0;
}

void Recordset::MoveLast() {
    d->checkOpen();
    d->leaveEdit();
    if (d->count() == 0) throw DbError(QStringLiteral("There is no current row."));
    d->pos = d->count() - 1;
}

void Recordset::MoveNext() {
    d->checkOpen();
    d->leaveEdit();
    // One step past the last row is allowed and makes Eof true; the next one throws.
    if (d->pos >= d->count()) throw DbError(QStringLiteral("There is no current row."));
    ++d->pos;
}

void Recordset::MovePrevious() {
    d->checkOpen();
    d->leaveEdit();
    // Likewise one step before the first row is allowed, to position -1, where Bof is true.
    if (d->pos < 0 || d->count() == 0) throw DbError(QStringLiteral("There is no current row."));
    --d->pos;
}

int Recordset::RecordCount() const {
    d->checkOpen();
    return int(d->count());
}

int Recordset::FieldCount() const {
    d->checkOpen();
    return d->fieldCount();
}

QString Recordset::FieldName(int i) const {
    d->checkField(i);
    return d->rs.computed ? d->rs.names[size_t(i)] : d->field(i).name;
}

ColType Recordset::FieldType(int i) const {
    d->checkField(i);
    return d->rs.computed ? d->rs.types[size_t(i)] : d->field(i).col;
}

// For numbers, dates and booleans this is the size of the type, not the width in the file: an
// Integer column stored in 6 characters still gives 2. Only text gives its stored length.
int Recordset::FieldSize(int i) const {
    d->checkField(i);
    if (d->rs.computed) return d->rs.sizes[size_t(i)];
    const DbfField& f = d->field(i);
    switch (f.col) {
    case ColType::Integer: return 2;
    case ColType::Long:
    case ColType::Single: return 4;
    case ColType::Date: return 8;
    case ColType::Boolean: return 1;
    case ColType::Text: return f.length;
    }
    return 0;
}

Value Recordset::Field(int i) const { return d->value(i); }
Value Recordset::Field(const QString& name) const { return d->value(d->find(name)); }

void Recordset::Edit() {
    d->checkOpen();
    if (d->mode != OpenMode::Updatable)
        throw DbError(QStringLiteral("The recordset was not opened for changing its rows."));
    d->checkCurrent();
    d->startEdit(RecordsetImpl::Editing::Edit);
}

void Recordset::AddNew() {
    d->checkOpen();
    // Unlike Edit, adding also works in an append-only recordset and needs no current row.
    if (d->mode == OpenMode::ReadOnly)
        throw DbError(QStringLiteral("The recordset was opened read-only."));
    d->startEdit(RecordsetImpl::Editing::Add);
}

void Recordset::SetField(const QString& name, const Value& v) { SetField(d->find(name), v); }

void Recordset::SetField(int i, const Value& v) {
    RecordsetImpl& r = *d;
    if (!r.open || size_t(i) >= size_t(r.fieldCount()) ||
        r.editing == RecordsetImpl::Editing::None) [[unlikely]] {
        // A closed recordset or a bad index throws here; if both are in order, the missing Edit or
        // AddNew was the cause.
        r.checkField(i);
        throw DbError(QStringLiteral("A field can only be set after Edit or AddNew."));
    }
    const DbfField& f = r.field(i);
    int64_t n = 0;
    if ((f.col == ColType::Integer || f.col == ColType::Long) && v.intValue(&n) &&
        EncodeWhole(f, r.edited.data(), n)) {
        // A value kept from an earlier SetField in the same edit would otherwise be read back
        // instead of the new number.
        r.buffer[size_t(i)].reset();
        r.markSet(i);
        return;
    }
    // Encoding checks the value too: one that does not fit throws and changes nothing.
    EncodeField(*r.rs.schema, f, r.edited.data(), v);
    r.buffer[size_t(i)] = v;
    r.markSet(i);
}

// If the Core throws, leaveEdit is not reached: the fields set are still there, and Update can be
// repeated or the edit cancelled.
void Recordset::Update() {
    d->checkOpen();
    if (d->editing == RecordsetImpl::Editing::None)
        throw DbError(QStringLiteral("Update needs Edit or AddNew first."));
    if (d->editing == RecordsetImpl::Editing::Edit) {
        d->checkCurrent();
        d->core->updateRow(d->rs, d->rs.rows[size_t(d->pos)], d->edited.constData(), d->setList);
    } else {
        const int64_t before = d->count();
        const int64_t r = d->core->addRow(d->rs, d->edited.constData(), d->setList);
        d->rs.rows.push_back(uint32_t(r));
        // A position behind the last row must stay there: with 3 rows and pos 3, the new row would
        // otherwise become current, so pos moves to 4. A position on a row does not change.
        if (d->pos >= before) d->pos = d->count();
    }
    d->leaveEdit();
}

// Changes fields of the current row in one step and returns whether anything was written. It
// borrows the edit record as working space without entering the editing state, hence the refusal
// while an edit is open.
bool Recordset::StoreFields(std::span<const int> fields, std::span<const Value> values) {
    RecordsetImpl& r = *d;
    r.checkOpen();
    if (r.mode != OpenMode::Updatable)
        throw DbError(QStringLiteral("The recordset was not opened for changing its rows."));
    if (r.editing != RecordsetImpl::Editing::None)
        throw DbError(QStringLiteral("The row is being edited; Update or CancelUpdate it first."));
    if (fields.size() != values.size())
        throw DbError(QStringLiteral("%1 fields but %2 values were given.")
                          .arg(fields.size())
                          .arg(values.size()));
    if (fields.empty()) return false;
    const DbfSchema* s = nullptr;
    const DbfField* f = nullptr;
    const char* rec = nullptr;
    // This also throws when there is no current row or the table was replaced; have and rec below
    // rely on it.
    if (!r.locate(fields[0], &s, &f, &rec))
        throw DbError(QStringLiteral("Computed rows cannot be changed."));
    r.prepareEdit();
    // Each value against the row's bytes (the common kinds without encoding them), and the
    // bytes of those that differ at their places in the edit record. A value that does not
    // fit throws before anything is written.
    std::vector<int>& differ = r.differ;
    differ.clear();
    char* out = r.edited.data();
    for (size_t k = 0; k < fields.size(); ++k) {
        const int i = fields[k];
        if (size_t(i) >= size_t(r.fieldCount())) r.checkField(i);
        const DbfField& fd = s->fields[size_t(r.rs.fields[size_t(i)])];
        const char* have = rec + fd.offset;
        const Value& v = values[k];
        int64_t n = 0;
        if ((fd.col == ColType::Integer || fd.col == ColType::Long) && v.intValue(&n)) {
            const bool fits = fd.col == ColType::Integer ? n >= -32768 && n <= 32767
                                                         : n >= INT32_MIN && n <= INT32_MAX;
            // A stored "   42" already holds 42 and is passed over without encoding.
            if (fits && HoldsWhole(have, fd.length, n)) continue;
            if (EncodeWholeBytes(fd, out + fd.offset, n)) {
                differ.push_back(i);
                continue;
            }
        } else if (const QString* t = fd.type == 'C' ? v.textValue() : nullptr) {
            // Only a result above 0 means the same text; otherwise the value is encoded below and
            // its bytes are compared.
            if (HoldsText(have, fd.length, *t) > 0) continue;
        }
        EncodeFieldBytes(*s, fd, out + fd.offset, v);
        if (!SameBytes(have, out + fd.offset, fd.length)) differ.push_back(i);
    }
    if (differ.empty()) return false;
    // One call writes the differing fields together; with none, the return above leaves the table
    // untouched.
    r.core->updateRow(r.rs, r.rs.rows[size_t(r.pos)], out, differ);
    return true;
}

void Recordset::CancelUpdate() {
    d->checkOpen();
    d->leaveEdit();
}

void Recordset::Close() {
    // A second Close throws; IsOpen can still be asked afterwards.
    d->checkOpen();
    d->open = false;
    d->leaveEdit();
    // Releases the row list and the hold on the table or image at once, not only when the
    // recordset is destroyed.
    d->rs = ResultSet{};
}

bool Recordset::IsOpen() const { return d->open; }

// ---- Database ------------------------------------------------------------------------------

Database::Database(std::unique_ptr<DatabaseImpl> impl) : d(std::move(impl)) {}

Database::~Database() {
    if (!d || !d->core) return;
    // An exception leaving a destructor would end the program, so a failed rollback is swallowed
    // and the Core is still marked closed.
    try {
        if (d->core->inTransaction()) d->core->rollback();
    } catch (...) {}
    d->core->closed = true;
}

std::unique_ptr<Database> Database::Open(const QString& dir, const QString& connect,
                                         bool readOnly) {
    Q_UNUSED(connect);  // every dBase driver text opens the same files
    auto impl = std::make_unique<DatabaseImpl>();
    impl->core = std::make_shared<Core>(dir, readOnly);
    return std::unique_ptr<Database>(new Database(std::move(impl)));
}

QString Database::Directory() const { return d->core->dir; }
bool Database::ReadOnly() const { return d->core->readOnly; }

int Database::Execute(const QString& sql, const Params& params) {
    return d->core->execute(sql, params);
}

RecordsetPtr Database::OpenRecordset(const QString& sqlOrTable, OpenMode mode,
                                     const Params& params) {
    auto impl = std::make_unique<RecordsetImpl>();
    impl->core = d->core;
    impl->mode = mode;
    // An append-only recordset takes a table name, trimmed here, in place of a query, and params
    // are not used.
    if (mode == OpenMode::AppendOnly) {
        if (d->core->readOnly)
            throw DbError(
                QStringLiteral("The database %1 is open for reading only.").arg(d->core->dir));
        impl->rs = d->core->appendOnly(sqlOrTable.trimmed());
    } else {
        impl->rs = d->core->select(sqlOrTable, params, mode == OpenMode::Updatable);
    }
    // For an empty result, 0 equals count(), so Eof is true from the start.
    impl->pos = 0;
    return RecordsetPtr(new Recordset(std::move(impl)));
}

bool Database::TableExists(const QString& name) const {
    d->core->checkOpen();
    return d->core->tableFileExists(name);
}

QStringList Database::TableNames() const {
    d->core->checkOpen();
    QStringList out;
    for (const QString& f : ListFiles(d->core->dir, QStringLiteral("*.DBF")))
        out << f.left(f.size() - 4);
    return out;
}

void Database::CreateTable(const TableDef& def) { d->core->createTable(def); }

void Database::DropTable(const QString& name, bool ignoreMissing) {
    d->core->dropTable(name, ignoreMissing);
}

void Database::CreateIndex(const QString& table, const QString& column) {
    d->core->createIndex(table, column);
}

// The transaction belongs to the shared Core, so it also covers changes made through recordsets of
// this database.
void Database::BeginTrans() { d->core->beginTrans(); }
void Database::CommitTrans() { d->core->commitTrans(); }
void Database::Rollback() { d->core->rollback(); }
bool Database::InTransaction() const { return d->core->inTransaction(); }

// Goes straight to the Core, so no recordset is opened and none has its position moved.
void InsertFreeRow(Database& db, const QString& table,
                   const std::vector<std::pair<QString, Value>>& values) {
    db.d->core->insertFreeRow(table, values);
}

}  // namespace kvr::db

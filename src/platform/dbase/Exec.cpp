// Running statements: names bound to the tables' fields, rows found through the indexes
// where a condition pins an indexed column, conditions in three-valued logic, and the
// changes of UPDATE and INSERT computed in full before any row changes.
#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace kvr::db {

namespace {

using sql::CmpOp;
using sql::Cond;

// The row that one nesting level of a statement currently stands on. Scopes is indexed by
// BQuery::level, so a condition inside an EXISTS can read the enclosing row at a lower index.
// forEachMatch fills the entry of its own level before it evaluates the condition; rec points into
// the table's bytes and owns nothing.
struct Scope {
    const Table* t = nullptr;
    const char* rec = nullptr;
    int64_t recno = -1;
};
using Scopes = std::vector<Scope>;

// One side of a comparison after binding. With column set, level picks the Scope and field the
// column in that table's schema; otherwise v holds the constant or parameter of the current run.
struct BOperand {
    bool column = false;
    int level = 0;
    int field = -1;
    Value v;
};

struct BQuery;

struct BCond {
    Cond::Kind kind = Cond::Kind::Compare;
    CmpOp op = CmpOp::Eq;
    bool negated = false;
    BOperand a, b;
    // A whole-number column against a whole number fixed for the statement (1: a is the
    // column, 2: b is): compared on the field's digits without making values.
    int quick = 0;
    // Settled once when the condition is bound, from the column's type. quick is derived from it
    // again for a new run, because the fixed value may be a whole number in one run and Null or a
    // fraction in the next.
    int quickSide = 0;  // which operand is such a column against a fixed operand
    std::unique_ptr<BCond> l, r;
    std::unique_ptr<BQuery> sub;
};

// An equality "field = other" on an indexed column of the query's own table. other is a fixed
// value or a column of a lower level, so it can be evaluated before the first row of this query is
// read.
struct KeyTerm {
    int field;
    BOperand other;
};

// A table bound together with its condition. level is the number of queries enclosing it: 0 for
// the statement itself, 1 for an EXISTS directly inside it. The conditions own their subqueries,
// so one unique_ptr tree holds the whole bound statement.
struct BQuery {
    std::shared_ptr<Table> table;
    int level = 0;
    std::unique_ptr<BCond> where;
    std::vector<KeyTerm> keys;
    bool keysAreWhere = false;  // the condition is nothing but the key equalities, ANDed
    bool subquery = false;      // the condition holds an EXISTS
};

// The result of a condition. A comparison with Null is Unknown, and forEachMatch accepts a row on
// True alone, so Unknown and False both leave it out; they differ under NOT.
enum Tri { False = 0, True = 1, Unknown = 2 };

QString kindText(const Value& v) {
    switch (ClassOf(v)) {
    case ValueClass::Number: return QStringLiteral("a number");
    case ValueClass::Date: return QStringLiteral("a date");
    case ValueClass::Text: return QStringLiteral("a text");
    default: return QStringLiteral("Null");
    }
}

// Orders two non-Null values of one class; different classes are a type mismatch.
int compareValues(const Value& a, const Value& b) {
    const ValueClass ca = ClassOf(a), cb = ClassOf(b);
    if (ca != cb)
        throw DbError(QStringLiteral("Data type mismatch in a condition: %1 is compared with %2.")
                          .arg(kindText(a), kindText(b)));
    switch (ca) {
    case ValueClass::Number: {
        const bool single = a.kind() == Value::Kind::Single || b.kind() == Value::Kind::Single;
        // Both sides are narrowed to float first. A column holding 0.1 as a float is about
        // 0.1000000015 when widened, so comparing it as a double with the literal 0.1 would find
        // them unequal; as floats they match.
        if (single) {
            // A Single column meets a literal as the float it would be stored as.
            const float x = a.toFloat(), y = b.toFloat();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // Single is already dealt with, so a number that is not a Double is whole here. Two whole
        // numbers are compared as int64_t because a double cannot tell 9007199254740992 from
        // 9007199254740993.
        const bool ia = a.kind() != Value::Kind::Double, ib = b.kind() != Value::Kind::Double;
        if (ia && ib) {
            const int64_t x = a.toInt(), y = b.toInt();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ValueClass::Date: {
        const int64_t x = a.toDate().toJulianDay(), y = b.toDate().toJulianDay();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ValueClass::Text: return a.toString().compare(b.toString());
    default: return 0;
    }
}

// The order of ORDER BY and DISTINCT: Null first, texts without regard to case (ties by
// their exact characters).
int orderValues(const Value& a, const Value& b) {
    // Two Nulls count as equal here, unlike in a condition, so DISTINCT keeps one of them. Values
    // of different classes get a fixed order on the next line, which keeps compareValues below
    // from throwing in the middle of a sort.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (ClassOf(a) != ClassOf(b)) return int(ClassOf(a)) - int(ClassOf(b));
    if (ClassOf(a) == ValueClass::Text) {
        // "abc" sorts before "ABD" because case is ignored at first. "a" and "A" tie here and fall
        // through to the exact comparison, which puts "A" first; DISTINCT therefore keeps both.
        const int c = a.toString().compare(b.toString(), Qt::CaseInsensitive);
        if (c != 0) return c;
    }
    return compareValues(a, b);
}

// The value of a constant or parameter operand in one run of its statement.
Value fixedValue(const sql::Operand& o, const Params& params, const std::vector<Value>& numbers) {
    // The index is not checked here: select and execute call checkParams first, which guarantees
    // one value for every parameter mark.
    if (o.kind == sql::Operand::Kind::Param) return params[size_t(o.param)];
    if (o.slot >= 0 && size_t(o.slot) < numbers.size()) {
        // The number of this text (the tree may have been parsed from another).
        const Value& n = numbers[size_t(o.slot)];
        // The minus sign belongs to the tree while the number comes from the text: a slot holding
        // 5 under a negative operand gives -5. Whole numbers stay whole, so the quick comparison
        // can still be used for them.
        if (!o.negative) return n;
        if (n.kind() == Value::Kind::Int) return Value(-n.toInt());
        return Value(-n.toDouble());
    }
    return o.lit;
}

// Says which operand is the column for the quick comparison, or 0 when it cannot be used. eval
// takes the fixed operand with toInt(), so a Null, a Double or a text there must go through
// compareValues instead.
int quickFor(const BCond& b) {
    if (b.quickSide == 1 && b.b.v.kind() == Value::Kind::Int) return 1;
    if (b.quickSide == 2 && b.a.v.kind() == Value::Kind::Int) return 2;
    return 0;
}

// Equalities of the query's own indexed columns with anything fixed while its rows are
// read (constants, parameters, columns of an enclosing query), joined by AND at the top.
// Returns whether the condition consists of the collected equalities alone.
bool collectKeys(BQuery& q, const BCond* c) {
    if (!c) return false;
    // Both sides are walked before the results are joined; writing the calls inside "&&" would
    // skip the keys on the right whenever the left is not a pure equality. For "a = 1 AND b > 2"
    // with a indexed, the key a = 1 is collected and false is returned, since b > 2 still has to
    // be evaluated. Nothing is collected below OR or NOT, where an equality need not hold for a
    // matching row.
    if (c->kind == Cond::Kind::And) {
        const bool l = collectKeys(q, c->l.get());
        const bool r = collectKeys(q, c->r.get());
        return l && r;
    }
    if (c->kind != Cond::Kind::Compare || c->op != CmpOp::Eq) return false;
    // indexes may be shorter than the field list or hold an empty entry; in both cases the column
    // has no index to look up.
    auto own = [&](const BOperand& o) {
        return o.column && o.level == q.level && q.table->indexes.size() > size_t(o.field) &&
               q.table->indexes[size_t(o.field)];
    };
    // A column of an enclosing query counts as fixed because that query stays on one row while
    // this one runs. A column of the same level changes with each row and cannot serve as a key.
    auto fixed = [&](const BOperand& o) { return !o.column || o.level < q.level; };
    if (own(c->a) && fixed(c->b)) {
        q.keys.push_back({c->a.field, c->b});
        return true;
    }
    if (own(c->b) && fixed(c->a)) {
        q.keys.push_back({c->b.field, c->a});
        return true;
    }
    return false;
}

// The constants and parameters of a bound condition taken again from another run of its
// statement (the tree it was bound from, with the same shape).
void rebind(BCond& b, const Cond& c, const Params& params, const std::vector<Value>& numbers) {
    // Walks the bound tree and the parsed tree side by side, so c must be the very tree b was
    // bound from; execute makes sure by comparing the statement pointers. Column operands stay as
    // they are, since the plan is also checked against its table and schema.
    switch (c.kind) {
    case Cond::Kind::Compare:
        if (!b.a.column) b.a.v = fixedValue(c.a, params, numbers);
        if (!b.b.column) b.b.v = fixedValue(c.b, params, numbers);
        // The kind of the value may have changed with it: a parameter of 5 allows the quick
        // comparison, one of 5.5 does not. A stale quick would cut 5.5 down with toInt().
        b.quick = quickFor(b);
        break;
    case Cond::Kind::IsNull:
        if (!b.a.column) b.a.v = fixedValue(c.a, params, numbers);
        break;
    case Cond::Kind::And:
    case Cond::Kind::Or:
        rebind(*b.l, *c.left, params, numbers);
        rebind(*b.r, *c.right, params, numbers);
        break;
    case Cond::Kind::Not: rebind(*b.l, *c.left, params, numbers); break;
    case Cond::Kind::Exists: break;  // plans with subqueries are not kept
    }
}

// Turns the names of a parsed statement into levels and field numbers, and its constants and
// parameters into values. frames is the stack of open queries, innermost last, and a frame's
// position is the level that operands carry and Scopes is indexed by.
class Binder {
public:
    Binder(Core& core, const Params& params, const std::vector<Value>& numbers)
        : core_(core), params_(params), numbers_(numbers) {}

    struct Frame {
        std::shared_ptr<Table> table;
        QString alias;
    };
    std::vector<Frame> frames;

    std::shared_ptr<Table> open(const QString& name) { return core_.table(name); }

    std::unique_ptr<BQuery> query(const QString& table, const QString& alias, const Cond* where) {
        auto q = std::make_unique<BQuery>();
        q->table = open(table);
        // Taken before the push, so the level equals the index the new frame is about to get.
        q->level = int(frames.size());
        frames.push_back({q->table, alias});
        // hasSubquery_ describes the condition being bound right now. The enclosing query's flag
        // is set aside and put back, so that each BQuery reports an EXISTS in its own condition.
        const bool outer = hasSubquery_;
        hasSubquery_ = false;
        if (where) {
            q->where = cond(*where);
            q->keysAreWhere = collectKeys(*q, q->where.get());
        }
        q->subquery = hasSubquery_;
        hasSubquery_ = outer;
        frames.pop_back();
        return q;
    }

    // Binds in a frame that stays pushed (for the select list and ORDER BY of a query).
    void push(const std::shared_ptr<Table>& t, const QString& alias) {
        frames.push_back({t, alias});
    }
    void pop() { frames.pop_back(); }

    // Returns level and field number, searching from the innermost frame outwards. Without a
    // qualifier, a subquery's column hides one of the same name outside, and a name missing inside
    // is looked for further out. With a qualifier, the first frame whose alias or table matches
    // decides: a missing column there is an error, not a reason to search on.
    std::pair<int, int> resolve(const sql::ColRef& c) const {
        if (!c.qualifier.isEmpty()) {
            for (int l = int(frames.size()) - 1; l >= 0; --l) {
                const Frame& f = frames[size_t(l)];
                if (f.alias.compare(c.qualifier, Qt::CaseInsensitive) == 0 ||
                    f.table->key.compare(c.qualifier, Qt::CaseInsensitive) == 0) {
                    const int i = f.table->schema->find(c.name);
                    if (i < 0) unknown(c, f.table->key);
                    return {l, i};
                }
            }
            throw DbError(QStringLiteral("The name %1 in %1.%2 is neither a table nor an alias of "
                                         "the statement.")
                              .arg(c.qualifier, c.name));
        }
        for (int l = int(frames.size()) - 1; l >= 0; --l) {
            const int i = frames[size_t(l)].table->schema->find(c.name);
            if (i >= 0) return {l, i};
        }
        unknown(c, frames.back().table->key);
    }

    BOperand operand(const sql::Operand& o) const {
        BOperand b;
        switch (o.kind) {
        case sql::Operand::Kind::Literal:
        case sql::Operand::Kind::Param: b.v = fixedValue(o, params_, numbers_); break;
        case sql::Operand::Kind::Column: {
            const auto [l, i] = resolve(o.col);
            b.column = true;
            b.level = l;
            b.field = i;
            break;
        }
        }
        return b;
    }

private:
    Core& core_;
    const Params& params_;
    const std::vector<Value>& numbers_;
    bool hasSubquery_ = false;  // an EXISTS bound in the condition being bound

    // Whole-number columns kept as digits in the record, the form QuickInteger reads straight from
    // the bytes. Number columns of other types are compared as decoded values.
    bool wholeColumn(const BOperand& o) const {
        if (!o.column) return false;
        const DbfField& f = frames[size_t(o.level)].table->schema->fields[size_t(o.field)];
        return (f.type == 'N' || f.type == 'F') &&
               (f.col == ColType::Integer || f.col == ColType::Long);
    }

    [[noreturn]] static void unknown(const sql::ColRef& c, const QString& table) {
        throw DbError(QStringLiteral("The table %1 has no column %2.").arg(table, c.name));
    }

    std::unique_ptr<BCond> cond(const Cond& c) {
        auto b = std::make_unique<BCond>();
        b->kind = c.kind;
        b->op = c.op;
        b->negated = c.negated;
        switch (c.kind) {
        case Cond::Kind::Compare:
            b->a = operand(c.a);
            b->b = operand(c.b);
            // One side must be such a column and the other fixed. Two columns compared with each
            // other leave quickSide at 0 and go through values.
            if (wholeColumn(b->a) && !b->b.column)
                b->quickSide = 1;
            else if (wholeColumn(b->b) && !b->a.column)
                b->quickSide = 2;
            b->quick = quickFor(*b);
            break;
        case Cond::Kind::IsNull: b->a = operand(c.a); break;
        case Cond::Kind::And:
        case Cond::Kind::Or:
            b->l = cond(*c.left);
            b->r = cond(*c.right);
            break;
        case Cond::Kind::Not: b->l = cond(*c.left); break;
        case Cond::Kind::Exists:
            // The frames of the enclosing queries are still pushed, so the subquery is bound one
            // level deeper and its condition can name their columns.
            b->sub = query(c.sub->table, c.sub->alias, c.sub->where.get());
            hasSubquery_ = true;
            break;
        }
        return b;
    }
};

// A column is decoded from the current row on each call, so the Scope of its level must be filled
// before. The outer levels are filled when an EXISTS is evaluated, as forEachMatch sets the scope
// ahead of the condition.
Value operandValue(const BOperand& o, const Scopes& sc) {
    if (!o.column) return o.v;
    const Scope& s = sc[size_t(o.level)];
    const DbfSchema& schema = *s.t->schema;
    return DecodeField(schema, schema.fields[size_t(o.field)], s.rec, s.recno);
}

// Declared ahead because eval runs an EXISTS through forEachMatch, which in turn calls eval for
// its rows.
template <typename F>
bool forEachMatch(BQuery& q, Scopes& sc, F&& fn);

// Turns an ordering (negative, zero, positive) into the result of the operator. Nulls must be
// sorted out before, since Unknown cannot come from here.
Tri outcome(CmpOp op, int r) {
    bool t = false;
    switch (op) {
    case CmpOp::Eq: t = r == 0; break;
    case CmpOp::Ne: t = r != 0; break;
    case CmpOp::Lt: t = r < 0; break;
    case CmpOp::Gt: t = r > 0; break;
    case CmpOp::Le: t = r <= 0; break;
    case CmpOp::Ge: t = r >= 0; break;
    }
    return t ? True : False;
}

Tri eval(const BCond& c, Scopes& sc) {
    switch (c.kind) {
    case Cond::Kind::Compare: {
        // QuickInteger reports 0 for a Null field, a positive value when x holds the number, and a
        // negative one when the bytes need full decoding.
        if (c.quick) {
            const BOperand& col = c.quick == 1 ? c.a : c.b;
            const Scope& s = sc[size_t(col.level)];
            const DbfField& f = s.t->schema->fields[size_t(col.field)];
            int64_t x = 0;
            const int q = QuickInteger(s.rec + f.offset, f.length, &x);
            if (q == 0) return Unknown;
            if (q > 0) {
                const int64_t y = (c.quick == 1 ? c.b : c.a).v.toInt();
                const int r = x < y ? -1 : (x > y ? 1 : 0);
                // r orders the column against the constant, so it is turned round when the
                // constant stands on the left. For "5 < col" with col = 7, r is 1, -r is -1, and
                // Lt gives True.
                return outcome(c.op, c.quick == 1 ? r : -r);
            }
            // Digits written otherwise: read as values below.
        }
        const Value a = operandValue(c.a, sc);
        const Value b = operandValue(c.b, sc);
        if (a.isNull() || b.isNull()) return Unknown;
        return outcome(c.op, compareValues(a, b));
    }
    // The one test that turns Null into a definite answer: the result is True or False, with
    // negated standing for IS NOT NULL.
    case Cond::Kind::IsNull: {
        const bool n = operandValue(c.a, sc).isNull();
        return (n != c.negated) ? True : False;
    }
    // False on either side settles the AND even beside Unknown. When the left is False the right
    // is not evaluated at all, so a type mismatch there does not throw for that row.
    case Cond::Kind::And: {
        const Tri l = eval(*c.l, sc);
        if (l == False) return False;
        const Tri r = eval(*c.r, sc);
        if (r == False) return False;
        return (l == True && r == True) ? True : Unknown;
    }
    // The mirror of AND: True on either side wins, and Unknown remains when neither side is True
    // and at least one is Unknown.
    case Cond::Kind::Or: {
        const Tri l = eval(*c.l, sc);
        if (l == True) return True;
        const Tri r = eval(*c.r, sc);
        if (r == True) return True;
        return (l == False && r == False) ? False : Unknown;
    }
    // Unknown stays Unknown, so NOT (col = 5) does not select rows where col is Null.
    case Cond::Kind::Not: {
        const Tri l = eval(*c.l, sc);
        return l == Unknown ? Unknown : (l == True ? False : True);
    }
    case Cond::Kind::Exists: {
        bool any = false;
        // Returning false stops the search at the first matching row, as one is enough. The scopes
        // of the outer levels are passed along for the columns the subquery takes from them.
        forEachMatch(*c.sub, sc, [&](int64_t) {
            any = true;
            return false;
        });
        return any ? True : False;
    }
    }
    return Unknown;
}

// Calls fn for every row of the query that meets its condition, in file order, until fn
// returns false.
template <typename F>
bool forEachMatch(BQuery& q, Scopes& sc, F&& fn) {
    // Returns false when fn stopped the run and true when the rows were exhausted. The keys are
    // worked out anew on each call, which is what lets an EXISTS use an index with the values of
    // the current outer row.
    Table& t = *q.table;
    const DbfSchema& s = *t.schema;
    if (sc.size() <= size_t(q.level)) sc.resize(size_t(q.level) + 1);
    Index* best = nullptr;
    IndexKey bestKey;
    size_t bestSize = 0;
    // The equalities of whole-number columns, checked on the digits of each row before its
    // condition: a row that fails one fails the condition (they are joined by AND at its top).
    struct Filter {
        int offset, length;
        int64_t num;
        bool canonical;  // canon holds the bytes our writer gives the number
        char canon[32];
    };
    Filter filters[8];
    int nfilters = 0;
    // The indexed columns pinned and their keys, in the order of the columns.
    constexpr size_t kMaxKeys = 8;
    int fields[kMaxKeys];
    IndexKey keys[kMaxKeys];
    size_t nkeys = 0;
    bool distinct = true;
    for (const KeyTerm& k : q.keys) {
        const Value v = operandValue(k.other, sc);
        IndexKey key;
        const DbfField& kf = s.fields[size_t(k.field)];
        // The equality cannot hold for this value, and the keys are joined by AND, so no row can
        // match and the run ends as an ordinary empty one.
        if (!SearchKey(kf, v, &key)) return true;  // nothing can be equal
        // Equalities beyond the eighth get no filter. That loses no check: nfilters then differs
        // from the number of keys, filtersDecide is false, and the full condition is evaluated.
        if (nfilters < 8 && (kf.type == 'N' || kf.type == 'F') &&
            (kf.col == ColType::Integer || kf.col == ColType::Long)) {
            Filter& fl = filters[nfilters++];
            fl.offset = kf.offset;
            fl.length = kf.length;
            fl.num = key.num;
            // The length is tested first because CanonicalInteger writes into canon, which holds
            // 32 bytes. A longer field is compared by reading its digits.
            fl.canonical = kf.length <= 32 && CanonicalInteger(key.num, kf.length, fl.canon);
        }
        if (nkeys < kMaxKeys) {
            size_t at = nkeys++;
            // An insertion sort that keeps fields ascending and moves the keys along with them.
            // Pinning field 5 and then field 2 shifts 5 up one place and leaves 2, 5, the order
            // compound() and fold() are given.
            for (; at > 0 && fields[at - 1] >= k.field; --at) {
                // The same column pinned twice, as in "a = 1 AND a = 2". The compound lookup is
                // then skipped and one of the single keys picks the candidates; the filters and
                // the condition still test both equalities.
                if (fields[at - 1] == k.field) distinct = false;
                fields[at] = fields[at - 1];
                keys[at] = std::move(keys[at - 1]);
            }
            fields[at] = k.field;
            keys[at] = key;
        }
    }
    // Several indexed columns pinned: their compound index lists only the rows that may hold
    // all the keys at once. Otherwise the column whose key lists the fewest rows.
    if (nkeys >= 2 && distinct) {
        if (Index* c = t.compound(fields, nkeys)) {
            best = c;
            bestKey = Index::fold(keys, nkeys);
        }
    }
    if (!best) {
        // With estimates of 40 and 3 rows the second index is taken. The choice affects speed
        // alone, since visit checks the other equalities on each candidate. If no index is
        // available best stays null and the whole table is read.
        for (size_t j = 0; j < nkeys; ++j) {
            Index* ix = t.index(fields[j]);
            if (!ix) continue;
            const size_t n = ix->estimate(keys[j]);
            if (!best || n < bestSize) {
                best = ix;
                bestKey = keys[j];
                bestSize = n;
            }
        }
    }
    // Rows whose digits meet every filter meet a condition made of those equalities alone.
    const bool filtersDecide = q.keysAreWhere && nfilters == int(q.keys.size());
    // Returns true to go on with the next row and false to stop. An index only proposes
    // candidates, so deleted rows and rows that fail a filter or the condition are dropped here,
    // whichever way they were found.
    auto visit = [&](int64_t r) {
        const char* rec = t.record(r);
        if (RecordDeleted(s, rec, r)) return true;
        bool decided = filtersDecide;
        for (int i = 0; i < nfilters; ++i) {
            const Filter& fl = filters[i];
            // Equal bytes settle the filter without reading the number. Different bytes prove
            // nothing, because the same number can be written in another form, so the digits are
            // read next.
            if (fl.canonical && SameBytes(rec + fl.offset, fl.canon, fl.length)) continue;
            int64_t x = 0;
            const int qi = QuickInteger(rec + fl.offset, fl.length, &x);
            // A Null field or another number fails the equality and with it the condition. Digits
            // that cannot be read quickly leave the row undecided, and the condition is evaluated
            // on decoded values.
            if (qi == 0 || (qi > 0 && x != fl.num)) return true;
            if (qi < 0) decided = false;
        }
        // Set before eval, which reads the row's columns through this entry, as do the subqueries
        // inside the condition.
        sc[size_t(q.level)] = Scope{&t, rec, r};
        if (!decided && q.where && eval(*q.where, sc) != True) return true;
        return fn(r);
    };
    if (best) {
        // A condition with a subquery may look up (and compact) the same list meanwhile.
        const std::vector<uint32_t>& found = best->lookup(t, bestKey);
        std::vector<uint32_t> copy;
        if (q.subquery) copy = found;
        for (uint32_t r : q.subquery ? copy : found) {
            // A listed row at or past the end of the table is skipped before record() is asked for
            // its bytes.
            if (int64_t(r) >= t.count) continue;
            if (!visit(r)) return false;
        }
        return true;
    }
    for (int64_t r = 0; r < t.count; ++r)
        if (!visit(r)) return false;
    return true;
}

// fixedValue indexes the parameters without a check of its own, so this must run before a
// statement is bound or bound again.
void checkParams(const sql::Statement& st, const QString& text, const Params& params) {
    if (int(params.size()) != st.paramCount)
        throw DbError(QStringLiteral("The statement \"%1\" has %2 parameter marks but %3 values "
                                     "were given.")
                          .arg(text.trimmed())
                          .arg(st.paramCount)
                          .arg(params.size()));
}

// The size reported for a column of a computed recordset. Text takes its width from the field; the
// other types have a fixed size, whatever number of digits the file keeps.
int fieldSize(const DbfField& f) {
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

// Adds a number to a value as the UPDATE's "col + n" does; Null stays Null.
Value addTo(const Value& base, const Value& delta, bool subtract) {
    if (base.isNull() || delta.isNull()) return {};
    if (ClassOf(base) != ValueClass::Number || ClassOf(delta) != ValueClass::Number)
        throw DbError(QStringLiteral("Data type mismatch: only numbers can be added to a column."));
    // Two whole numbers are added exactly. If the sum does not fit an int64_t, it is not wrapped
    // but computed as a double below: 9223372036854775807 + 1 gives about 9.22e18.
    if (base.kind() != Value::Kind::Double && base.kind() != Value::Kind::Single &&
        delta.kind() != Value::Kind::Double && delta.kind() != Value::Kind::Single) {
        int64_t r = 0;
        const bool over = subtract ? __builtin_sub_overflow(base.toInt(), delta.toInt(), &r)
                                   : __builtin_add_overflow(base.toInt(), delta.toInt(), &r);
        if (!over) return Value(r);
    }
    return Value(subtract ? base.toDouble() - delta.toDouble()
                          : base.toDouble() + delta.toDouble());
}

// One assignment of an UPDATE. With source at -1 the field simply takes value; otherwise it takes
// the old content of the source field plus value, or minus value when subtract is set.
struct SetPlan {
    int field;
    BOperand value;
    int source = -1;
    bool subtract = false;
};

}  // namespace

// An UPDATE bound to the table and schema it was bound with: found again by its parsed
// statement, it runs with the constants and parameters of the new run put in.
struct UpdatePlan {
    // The plan shares ownership of the statement and the schema. execute recognises a plan by
    // comparing these pointers, and holding them keeps a new object from appearing at the same
    // address while the plan exists.
    std::shared_ptr<const sql::Statement> st;
    std::unique_ptr<BQuery> q;
    SchemaPtr schema;
    std::vector<SetPlan> sets;
};

// planNext_ may stay where it is: execute passes over empty slots when searching and overwrites
// the slot it points to when storing.
void Core::dropPlans() {
    for (auto& p : plans_) p.reset();
}

// Checks the statement, finds the matching row numbers in file order, then shapes them in one of
// three ways: one computed row for aggregates, computed distinct rows, or row numbers into the
// table. The errors about the kind of statement come before the read turn begins.
ResultSet Core::select(const QString& sqlText, const Params& params, bool updatable) {
    std::vector<Value> numbers;
    const auto st = parse(sqlText, &numbers);
    if (st->kind != sql::Statement::Kind::Select)
        throw DbError(QStringLiteral("A recordset opens on a SELECT statement, not on \"%1\".")
                          .arg(sqlText.trimmed()));
    checkParams(*st, sqlText, params);
    const sql::Select& s = *st->select;
    if (updatable && (s.distinct || s.aggregate()))
        throw DbError(QStringLiteral("The statement \"%1\" gives computed rows, which cannot be "
                                     "changed.")
                          .arg(sqlText.trimmed()));
    // Opened before binding, since binding looks up the tables, and held until the return, so the
    // rows found and the values decoded from them belong to one turn.
    ReadTurn turn(*this);
    Binder b(*this, params, numbers);
    std::unique_ptr<BQuery> q = b.query(s.table, s.alias, s.where.get());
    Table& t = *q->table;
    const DbfSchema& schema = *t.schema;

    // query() has popped its frame by now. The table is pushed again, at level 0, so that the
    // select list and ORDER BY can be resolved.
    b.push(q->table, s.alias);
    std::vector<int> fields;
    if (s.star) {
        for (size_t i = 0; i < schema.fields.size(); ++i) fields.push_back(int(i));
    } else {
        for (const sql::SelectItem& it : s.items) {
            if (it.kind == sql::SelectItem::Kind::Count && it.star) {
                // COUNT(*) has no column. The -1 keeps fields in step with s.items, and the
                // aggregate code counts the rows without using it as a field number.
                fields.push_back(-1);
                continue;
            }
            fields.push_back(b.resolve(it.col).second);
        }
    }
    std::vector<int> order;
    for (const sql::OrderItem& o : s.order) order.push_back(b.resolve(o.col).second);
    b.pop();

    Scopes sc(1);
    std::vector<uint32_t> rows;
    forEachMatch(*q, sc, [&](int64_t r) {
        rows.push_back(uint32_t(r));
        return true;
    });

    ResultSet rs;
    rs.schema = t.schema;
    auto decode = [&](uint32_t r, int f) {
        return DecodeField(schema, schema.fields[size_t(f)], t.record(r), r);
    };

    // Aggregates give exactly one row, even when nothing matched: the count is then 0 and a
    // maximum is Null. The columns are named by position, Expr1000, Expr1001 and so on.
    if (s.aggregate()) {
        rs.computed = true;
        for (size_t i = 0; i < s.items.size(); ++i) {
            const sql::SelectItem& it = s.items[i];
            rs.names.push_back(QStringLiteral("Expr%1").arg(1000 + int(i)));
            if (it.kind == sql::SelectItem::Kind::Count) {
                int64_t n = 0;
                if (it.star) {
                    n = int64_t(rows.size());
                } else {
                    // COUNT of a column leaves out the rows where it is Null, unlike COUNT(*).
                    for (uint32_t r : rows)
                        if (!decode(r, fields[i]).isNull()) ++n;
                }
                rs.types.push_back(ColType::Long);
                rs.sizes.push_back(4);
                rs.values.push_back(Value(n));
            } else {
                Value m;
                for (uint32_t r : rows) {
                    const Value v = decode(r, fields[i]);
                    // m starts as Null, and the first non-Null value replaces it. Testing v for
                    // Null first matters, because compareValues throws on a Null beside a number.
                    if (!v.isNull() && (m.isNull() || compareValues(v, m) > 0)) m = v;
                }
                const DbfField& f = schema.fields[size_t(fields[i])];
                rs.types.push_back(f.col);
                rs.sizes.push_back(fieldSize(f));
                rs.values.push_back(m);
            }
        }
        rs.rows.push_back(0);
        return rs;
    }

    if (s.distinct) {
        rs.computed = true;
        for (int f : fields) {
            const DbfField& fd = schema.fields[size_t(f)];
            rs.names.push_back(fd.name);
            rs.types.push_back(fd.col);
            rs.sizes.push_back(fieldSize(fd));
        }
        std::vector<int> orderPos;
        for (size_t k = 0; k < order.size(); ++k) {
            // The rows are sorted after they are reduced to the selected columns, so an ORDER BY
            // column must be among these; its position in the list is what the sort needs.
            auto it = std::find(fields.begin(), fields.end(), order[k]);
            if (it == fields.end())
                throw DbError(QStringLiteral("ORDER BY %1 names a column that the DISTINCT list "
                                             "does not hold.")
                                  .arg(s.order[k].col.name));
            orderPos.push_back(int(it - fields.begin()));
        }
        using RowValues = std::vector<Value>;
        auto less = [](const RowValues& x, const RowValues& y) {
            for (size_t i = 0; i < x.size(); ++i) {
                const int c = orderValues(x[i], y[i]);
                if (c != 0) return c < 0;
            }
            return false;
        };
        // The order breaks ties of texts by their exact characters, so rows it finds equal
        // are equal.
        std::set<RowValues, decltype(less)> seen(less);
        std::vector<RowValues> out;
        for (uint32_t r : rows) {
            RowValues v;
            v.reserve(fields.size());
            for (int f : fields) v.push_back(decode(r, f));
            // The first of several equal rows in file order is kept, and out preserves that order
            // for a statement without ORDER BY.
            if (!seen.insert(v).second) continue;
            out.push_back(std::move(v));
        }
        if (!orderPos.empty()) {
            std::stable_sort(out.begin(), out.end(), [&](const RowValues& x, const RowValues& y) {
                for (size_t k = 0; k < orderPos.size(); ++k) {
                    int c = orderValues(x[size_t(orderPos[k])], y[size_t(orderPos[k])]);
                    // Reversing the sign also moves Nulls from the front to the end. Rows equal in
                    // every sort column keep their file order, as the sort is stable.
                    if (s.order[k].descending) c = -c;
                    if (c != 0) return c < 0;
                }
                return false;
            });
        }
        // The row numbers count the computed rows, not records of the table. The values lie row
        // after row: with 3 columns, column 1 of row 2 is values[7].
        for (size_t i = 0; i < out.size(); ++i) {
            rs.rows.push_back(uint32_t(i));
            for (Value& v : out[i]) rs.values.push_back(std::move(v));
        }
        return rs;
    }

    if (!order.empty()) {
        // The sort values are decoded once per row rather than in every comparison, and idx is
        // sorted in place of the rows. Rows 4, 7, 9 with keys 30, 10, 20 give idx 1, 2, 0 and so
        // the order 7, 9, 4.
        std::vector<std::vector<Value>> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            for (int f : order) keys[i].push_back(decode(rows[i], f));
        std::vector<size_t> idx(rows.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        std::stable_sort(idx.begin(), idx.end(), [&](size_t x, size_t y) {
            for (size_t k = 0; k < order.size(); ++k) {
                int c = orderValues(keys[x][k], keys[y][k]);
                if (s.order[k].descending) c = -c;
                if (c != 0) return c < 0;
            }
            return false;
        });
        std::vector<uint32_t> sorted(rows.size());
        for (size_t i = 0; i < idx.size(); ++i) sorted[i] = rows[idx[i]];
        rows.swap(sorted);
    }
    rs.rows = std::move(rows);
    rs.fields = std::move(fields);
    if (updatable)
        rs.table = q->table;
    else
        rs.image = t.image;  // shares the bytes; a later change copies them
    return rs;
}

// Opens a recordset without reading rows. The fields are projected in table order, so a position
// in rs.fields equals the field number, and the schema is kept for the check in editable().
ResultSet Core::appendOnly(const QString& name) {
    ReadTurn turn(*this);
    ResultSet rs;
    rs.table = table(name);
    rs.schema = rs.table->schema;
    for (size_t i = 0; i < rs.schema->fields.size(); ++i) rs.fields.push_back(int(i));
    return rs;
}

// Returns the number of rows matched or inserted. The write turn ends well only through finish();
// an exception on the way makes its destructor drop the changes.
int Core::execute(const QString& sqlText, const Params& params) {
    std::vector<Value> numbers;
    const auto st = parse(sqlText, &numbers);
    checkParams(*st, sqlText, params);
    if (st->kind == sql::Statement::Kind::Select)
        throw DbError(QStringLiteral("A SELECT statement opens a recordset; it cannot be executed: "
                                     "\"%1\".")
                          .arg(sqlText.trimmed()));
    WriteTurn turn(*this);
    int changed = 0;
    if (st->kind == sql::Statement::Kind::Update) {
        const sql::Update& u = *st->update;
        const std::shared_ptr<Table> tp = table(u.table);
        // The statement bound to this table before: its constants and parameters taken anew.
        std::shared_ptr<UpdatePlan> plan;
        // A plan fits only if statement, table and schema are the same objects as when it was
        // bound, since its field numbers and its condition tree belong to them.
        for (const auto& p : plans_)
            if (p && p->st == st && p->q->table == tp && p->schema == tp->schema) {
                plan = p;
                break;
            }
        if (plan) {
            BQuery& q = *plan->q;
            if (u.where) rebind(*q.where, *u.where, params, numbers);
            // The keys hold copies of the operands, taken when they were collected. Without
            // collecting them again, the index lookup and the filters would search for the
            // previous run's values.
            q.keys.clear();
            q.keysAreWhere = collectKeys(q, q.where.get());
            for (size_t i = 0; i < u.sets.size(); ++i)
                if (!plan->sets[i].value.column)
                    plan->sets[i].value.v = fixedValue(u.sets[i].value, params, numbers);
        } else {
            plan = std::make_shared<UpdatePlan>();
            plan->st = st;
            Binder b(*this, params, numbers);
            plan->q = b.query(u.table, QString(), u.where.get());
            const Table& t = *plan->q->table;
            plan->schema = t.schema;
            b.push(plan->q->table, QString());
            for (const sql::Assignment& a : u.sets) {
                SetPlan s;
                s.field = t.schema->find(a.column);
                if (s.field < 0)
                    throw DbError(
                        QStringLiteral("The table %1 has no column %2.").arg(t.key, a.column));
                s.value = b.operand(a.value);
                if (a.kind == sql::Assignment::Kind::AddTo) {
                    s.source = b.resolve(a.source).second;
                    s.subtract = a.subtract;
                }
                plan->sets.push_back(std::move(s));
            }
            b.pop();
            // rebind does not go down into an EXISTS, so a kept plan with a subquery would run
            // with old constants. The other plans fill the slots in turn, the oldest being
            // replaced.
            if (!plan->q->subquery) {
                plans_[size_t(planNext_)] = plan;
                planNext_ = (planNext_ + 1) % int(std::size(plans_));
            }
        }
        BQuery& q = *plan->q;
        Table& t = *q.table;
        const DbfSchema& schema = *t.schema;
        const size_t rl = size_t(schema.recordLen);
        // The new rows, in full before any row changes, side by side in one buffer.
        std::vector<char>& rows = updateRows_;
        std::vector<int64_t>& rowNos = updateRowNos_;
        rows.clear();
        rowNos.clear();
        Scopes sc(1);
        // The table is left untouched while this runs, so the scan, the index list it follows and
        // the condition see the rows as they were before the statement.
        forEachMatch(q, sc, [&](int64_t r) {
            // Counts the rows that met the condition, including those whose bytes turn out
            // unchanged.
            ++changed;
            const char* old = t.record(r);
            const size_t at = rows.size();
            rows.insert(rows.end(), old, old + rl);
            // Taken after the insert, which may move the buffer. The new record is therefore
            // addressed by its offset and not by a pointer kept from an earlier row.
            char* rec = rows.data() + at;
            for (const SetPlan& s : plan->sets) {
                Value v = s.value.v;
                // Read from the old record, not from the one being built, so the order of
                // assignments does not matter: with a = 5, "a = a + 1, b = a + 1" stores 6 in
                // both.
                if (s.source >= 0)
                    v = addTo(DecodeField(schema, schema.fields[size_t(s.source)], old, r), v,
                              s.subtract);
                EncodeField(schema, schema.fields[size_t(s.field)], rec, v);
            }
            // An unchanged record is cut off the buffer again. This keeps the record of rowNos[i]
            // at offset i * rl, which the loop below relies on, and spares the table a write.
            if (std::memcmp(rec, old, rl) != 0)
                rowNos.push_back(r);
            else
                rows.resize(at);
            return true;
        });
        for (size_t i = 0; i < rowNos.size(); ++i) t.setRecord(rowNos[i], rows.data() + i * rl);
        if (!rowNos.empty()) touch(q.table);
    } else {
        const sql::Insert& ins = *st->insert;
        std::shared_ptr<Table> t = table(ins.table);
        const DbfSchema& schema = *t->schema;
        // Columns the statement does not name keep the content of the blank record. The row is
        // appended after all values are encoded, so an unknown or repeated column leaves the table
        // as it was.
        QByteArray rec = t->blankRecord();
        std::vector<int> seen;
        Binder b(*this, params, numbers);
        for (size_t i = 0; i < ins.columns.size(); ++i) {
            const int f = schema.find(ins.columns[i]);
            if (f < 0)
                throw DbError(
                    QStringLiteral("The table %1 has no column %2.").arg(t->key, ins.columns[i]));
            if (std::find(seen.begin(), seen.end(), f) != seen.end())
                throw DbError(QStringLiteral("The column %1 is named twice.").arg(ins.columns[i]));
            seen.push_back(f);
            EncodeField(schema, schema.fields[size_t(f)], rec.data(), b.operand(ins.values[i]).v);
        }
        t->appendRecord(rec.constData());
        touch(t);
        changed = 1;
    }
    turn.finish();
    return changed;
}

// Reuses the first row in which cnt_index is 0, or appends a row when there is none. A reused row
// stays free for the next call unless values sets cnt_index to something else.
void Core::insertFreeRow(const QString& name,
                         const std::vector<std::pair<QString, Value>>& values) {
    WriteTurn turn(*this);
    std::shared_ptr<Table> t = table(name);
    const DbfSchema& schema = *t->schema;
    const int key = schema.find(QStringLiteral("cnt_index"));
    if (key < 0) throw DbError(QStringLiteral("The table %1 has no column cnt_index.").arg(t->key));
    // The first row (file order) whose cnt_index is 0.
    int64_t free = -1;
    const DbfField& kf = schema.fields[size_t(key)];
    // Also applied to rows the index proposes, as the row's own bytes decide. A Null cnt_index is
    // not 0, so such a row is not reused.
    auto isFree = [&](int64_t r) {
        const char* rec = t->record(r);
        if (RecordDeleted(schema, rec, r)) return false;
        const Value v = DecodeField(schema, kf, rec, r);
        return !v.isNull() && v.toDouble() == 0;
    };
    if (Index* ix = t->index(key)) {
        IndexKey k;
        SearchKey(kf, Value(0), &k);
        for (uint32_t r : ix->lookup(*t, k))
            if (int64_t(r) < t->count && isFree(r)) {
                free = r;
                break;
            }
    } else {
        for (int64_t r = 0; r < t->count && free < 0; ++r)
            if (isFree(r)) free = r;
    }
    // A reused row keeps its old content in the columns that values does not name, whereas an
    // appended row has them blank. If a column is named twice, the later value wins.
    QByteArray rec = free >= 0 ? QByteArray(t->record(free), schema.recordLen) : t->blankRecord();
    for (const auto& [col, v] : values) {
        const int f = schema.find(col);
        if (f < 0) throw DbError(QStringLiteral("The table %1 has no column %2.").arg(t->key, col));
        EncodeField(schema, schema.fields[size_t(f)], rec.data(), v);
    }
    if (free >= 0)
        t->setRecord(free, rec.constData());
    else
        t->appendRecord(rec.constData());
    touch(t);
    turn.finish();
}

// A recordset may outlive the state of the table it was opened on. If table() now gives another
// object for the name, or the field descriptors differ, the row and field numbers in rs no longer
// apply. A schema object that was merely read again, with the same descriptors, is accepted.
Table& Core::editable(ResultSet& rs) {
    // Checked against its file in this turn already, the table needs no new look.
    if (!rs.table->loaded || rs.table->epoch != epoch_) {
        if (table(rs.table->key) != rs.table)
            throw DbError(QStringLiteral("The table %1 was replaced since the recordset was "
                                         "opened.")
                              .arg(rs.table->key));
    }
    Table& t = *rs.table;
    if (t.schema != rs.schema && t.schema->descriptors != rs.schema->descriptors)
        throw DbError(QStringLiteral("The table %1 was replaced since the recordset was opened.")
                          .arg(t.key));
    return t;
}

// row is the record number in the table, while set holds positions in rs.fields: with fields 3, 5
// and set holding 1, field 5 is written. The row is checked again in this turn, because it may
// have been deleted since the recordset selected it.
void Core::updateRow(ResultSet& rs, int64_t row, const char* edited, const std::vector<int>& set) {
    WriteTurn turn(*this);
    Table& t = editable(rs);
    const DbfSchema& schema = *t.schema;
    if (row < 0 || row >= t.count || RecordDeleted(schema, t.record(row), row))
        throw DbError(QStringLiteral("The row of table %1 no longer exists.").arg(t.key));
    // The fields set go over the row as it is now; the others stay. Without an indexed field
    // among them they are put in place.
    int fields[64];
    // More fields than the array holds go the way of a keyed change, which needs no array. The
    // loop stops at the first indexed field.
    bool keyed = set.size() > std::size(fields);
    for (size_t k = 0; k < set.size() && !keyed; ++k) {
        fields[k] = rs.fields[size_t(set[k])];
        keyed = t.indexed(fields[k]);
    }
    if (!keyed) {
        if (t.setFields(row, edited, fields, set.size())) touch(rs.table);
        turn.finish();
        return;
    }
    scratch_.resize(size_t(schema.recordLen));
    char* rec = scratch_.data();
    // Starts from the row as it is in this turn, not from edited, so another writer's change to a
    // field outside set is kept.
    std::memcpy(rec, t.record(row), size_t(schema.recordLen));
    for (int i : set) {
        const DbfField& f = schema.fields[size_t(rs.fields[size_t(i)])];
        CopyBytes(rec + f.offset, edited + f.offset, f.length);
    }
    if (t.setRecord(row, rec)) touch(rs.table);
    turn.finish();
}

int64_t Core::addRow(ResultSet& rs, const char* edited, const std::vector<int>& set) {
    WriteTurn turn(*this);
    Table& t = editable(rs);
    const DbfSchema& schema = *t.schema;
    // Spaces make an empty DBF record: the leading one marks it as not deleted, and the fields
    // outside set stay blank.
    scratch_.assign(size_t(schema.recordLen), ' ');
    char* rec = scratch_.data();
    for (int i : set) {
        const DbfField& f = schema.fields[size_t(rs.fields[size_t(i)])];
        CopyBytes(rec + f.offset, edited + f.offset, f.length);
    }
    t.appendRecord(rec);
    // An appended record stands last, so its number is the count less one. It is read before the
    // turn ends, while no other writer can append.
    const int64_t r = t.count - 1;
    touch(rs.table);
    turn.finish();
    return r;
}

}  // namespace kvr::db

/*
 * Turns the text of a SELECT, UPDATE or INSERT into a Statement tree, and separately reduces a
 * text to a shape in which number literals are replaced by a mark. Parser splits the whole text
 * into tokens first, then descends through one method per grammar level, each leaving the current
 * token just behind what it consumed. Errors end the parse with a DbError that quotes the text.
 * Shape scans by the same token rules without building a tree and reports failure by returning
 * false. The two meet in the numbering of literals: an operand's slot is the index of its number
 * in the list that Shape fills.
 */
#include "Sql.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kvr::db::sql {

// One MAX or COUNT among the items is enough. SELECT * has no items and gives false.
bool Select::aggregate() const {
    for (const SelectItem& i : items)
        if (i.kind != SelectItem::Kind::Column) return true;
    return false;
}

namespace {

// A default Token is the end mark. Text stays empty for a '?', and for a quoted text it holds the
// content with its doubled quotes already resolved.
struct Token {
    enum class Kind { End, Ident, Number, String, Param, Symbol };
    Kind kind = Kind::End;
    QString text;  // identifier, symbol, or the number's digits
    // Index in the source text, used to quote the place in error messages.
    int pos = 0;
    // Counted from 0 over the number tokens alone: in "A = 5 AND B = 7" the 5 has 0 and the 7 has
    // 1.
    int ordinal = -1;  // a number: its position among the numbers of the text
};

bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool identPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Words that name() refuses and that cannot serve as an alias. MAX and COUNT are absent, so a
// column may bear these names; select() treats them as functions only before a parenthesis.
const char* const kReserved[] = {"SELECT", "DISTINCT", "FROM",   "WHERE", "ORDER",  "BY",     "AND",
                                 "OR",     "NOT",      "IS",     "NULL",  "EXISTS", "UPDATE", "SET",
                                 "INSERT", "INTO",     "VALUES", "AS",    "ASC",    "DESC"};

bool reserved(const QString& s) {
    for (const char* r : kReserved)
        if (s.compare(QLatin1String(r), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Keeps a reference to the text, which therefore has to outlive the parser. Tokenizing happens in
// the constructor, so a bad character is reported before any grammar error, even one further left.
class Parser {
public:
    explicit Parser(const QString& text) : src_(text) { tokenize(); }

    std::shared_ptr<const Statement> statement() {
        auto st = std::make_shared<Statement>();
        st->text = src_;
        if (isWord("SELECT")) {
            st->kind = Statement::Kind::Select;
            st->select = select();
        } else if (isWord("UPDATE")) {
            st->kind = Statement::Kind::Update;
            st->update = update();
        } else if (isWord("INSERT")) {
            st->kind = Statement::Kind::Insert;
            st->insert = insert();
        } else {
            fail(QStringLiteral("a statement begins with SELECT, UPDATE or INSERT"));
        }
        // One closing semicolon is allowed; a second one, or another statement behind it, is
        // refused by the next check.
        if (isSymbol(";")) next();
        if (cur().kind != Token::Kind::End) fail(QStringLiteral("the statement should end here"));
        // Known only now, because operand() counts each '?' as it reaches it, those in subqueries
        // included.
        st->paramCount = params_;
        return st;
    }

private:
    const QString& src_;
    std::vector<Token> toks_;
    size_t at_ = 0;
    int params_ = 0;
    int numbers_ = 0;

    // Describes the place by the current token, so callers check before they advance; otherwise
    // the message would point one token too far.
    [[noreturn]] void fail(const QString& why) const {
        const Token& t = cur();
        const QString near = t.kind == Token::Kind::End
                                 ? QStringLiteral("at the end")
                                 : QStringLiteral("near \"%1\"").arg(src_.mid(t.pos, 20).trimmed());
        throw DbError(QStringLiteral("Syntax error in the statement \"%1\" %2: %3.")
                          .arg(src_.trimmed(), near, why));
    }

    void tokenize() {
        const int n = int(src_.size());
        int i = 0;
        while (i < n) {
            const QChar c = src_[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            // Decides what a point before a digit means. In "= .5" it begins a number; in "T.5" it
            // follows a name and stays a separate symbol, as in a qualified column. Spaces between
            // do not matter, since the last token counts.
            const bool prevIdent = !toks_.empty() && toks_.back().kind == Token::Kind::Ident;
            if (identStart(c)) {
                int j = i + 1;
                while (j < n && identPart(src_[j])) ++j;
                t.kind = Token::Kind::Ident;
                t.text = src_.mid(i, j - i);
                i = j;
            } else if (c.isDigit() || (c == QLatin1Char('.') && !prevIdent && i + 1 < n &&
                                       src_[i + 1].isDigit())) {
                int j = i;
                while (j < n && src_[j].isDigit()) ++j;
                // Digits after the point are optional, so "1." is one number token.
                if (j < n && src_[j] == QLatin1Char('.')) {
                    ++j;
                    while (j < n && src_[j].isDigit()) ++j;
                }
                // The exponent is taken only when a digit follows: "1e+5" is one number, while in
                // "1e" the scan stops before the e and the check below refuses the text.
                if (j < n && (src_[j] == QLatin1Char('e') || src_[j] == QLatin1Char('E'))) {
                    int k = j + 1;
                    if (k < n && (src_[k] == QLatin1Char('+') || src_[k] == QLatin1Char('-'))) ++k;
                    if (k < n && src_[k].isDigit()) {
                        while (k < n && src_[k].isDigit()) ++k;
                        j = k;
                    }
                }
                if (j < n && identPart(src_[j])) {
                    t.pos = j;
                    toks_.push_back(t);
                    at_ = toks_.size() - 1;
                    fail(QStringLiteral("a number runs into a name"));
                }
                t.kind = Token::Kind::Number;
                t.text = src_.mid(i, j - i);
                // Numbered in text order, as Shape fills its list; a change to one scan must be
                // made in the other too.
                t.ordinal = numbers_++;
                i = j;
            } else if (c == QLatin1Char('\'')) {
                QString s;
                int j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (src_[j] == QLatin1Char('\'')) {
                        // Two quotes in a row stand for one inside the text, so 'It''s' yields
                        // It's.
                        if (j + 1 < n && src_[j + 1] == QLatin1Char('\'')) {
                            s += QLatin1Char('\'');
                            j += 2;
                            continue;
                        }
                        closed = true;
                        ++j;
                        break;
                    }
                    s += src_[j++];
                }
                if (!closed) {
                    toks_.push_back(t);
                    at_ = toks_.size() - 1;
                    fail(QStringLiteral("the quoted text is not closed"));
                }
                t.kind = Token::Kind::String;
                t.text = s;
                i = j;
            } else if (c == QLatin1Char('?')) {
                t.kind = Token::Kind::Param;
                ++i;
            } else {
                t.kind = Token::Kind::Symbol;
                // The longer operators are tried first, else "<=" would break into "<" and "=",
                // which no comparison accepts.
                const QString two = src_.mid(i, 2);
                if (two == QLatin1String("<>") || two == QLatin1String("<=") ||
                    two == QLatin1String(">=")) {
                    t.text = two;
                    i += 2;
                } else if (QStringLiteral("=<>(),*.+-;").contains(c)) {
                    t.text = QString(c);
                    ++i;
                } else {
                    // fail() needs a current token, and the end mark is not in the list yet, so
                    // this one is added and made current first.
                    toks_.push_back(t);
                    at_ = toks_.size() - 1;
                    fail(QStringLiteral("the character \"%1\" has no meaning here").arg(c));
                }
            }
            toks_.push_back(t);
        }
        // The end mark keeps the list from being empty, which cur() and peek() rely on when they
        // clamp their index to the last entry.
        Token end;
        end.pos = n;
        toks_.push_back(end);
    }

    const Token& cur() const { return toks_[std::min(at_, toks_.size() - 1)]; }
    const Token& peek(int k = 1) const {
        return toks_[std::min(at_ + size_t(k), toks_.size() - 1)];
    }
    // Stays on the end mark once there, so loops that look for a comma or a word stop by
    // themselves.
    void next() {
        if (at_ + 1 < toks_.size()) ++at_;
    }
    // Compares without regard to case and for identifiers alone, so a quoted 'select' is never
    // taken for the keyword.
    bool isWord(const char* w) const {
        return cur().kind == Token::Kind::Ident &&
               cur().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* s) const {
        return cur().kind == Token::Kind::Symbol && cur().text == QLatin1String(s);
    }
    void expectWord(const char* w) {
        if (!isWord(w)) fail(QStringLiteral("%1 was expected").arg(QLatin1String(w)));
        next();
    }
    void expectSymbol(const char* s) {
        if (!isSymbol(s)) fail(QStringLiteral("\"%1\" was expected").arg(QLatin1String(s)));
        next();
    }
    // The text is copied before next(). Reserved words are refused, so "FROM WHERE" fails at WHERE
    // instead of reading it as a table.
    QString name(const char* what) {
        if (cur().kind != Token::Kind::Ident || reserved(cur().text))
            fail(QStringLiteral("%1 was expected").arg(QLatin1String(what)));
        QString s = cur().text;
        next();
        return s;
    }
    // The first name counts as the column until a point follows: "K.NAME" reads K, moves it to the
    // qualifier and then reads NAME.
    ColRef colRef() {
        ColRef r;
        r.name = name("a column name");
        if (isSymbol(".")) {
            next();
            r.qualifier = r.name;
            r.name = name("a column name");
        }
        return r;
    }

    // Expects a number as the current token, since the text goes to NumberValue unchecked. The
    // sign was consumed by operand() and comes in as a flag.
    Value number(bool negative) {
        Value v;
        if (!NumberValue(cur().text, negative, &v))
            fail(QStringLiteral("the number is out of range"));
        next();
        return v;
    }

    // A constant, a '?' or (when allowed) a column.
    Operand operand(bool allowColumn) {
        // Constants set only lit and leave the kind as constructed, so a new Operand must already
        // stand for a constant.
        Operand o;
        if (cur().kind == Token::Kind::Param) {
            o.kind = Operand::Kind::Param;
            // Parameters are numbered from 0 in the order of the text, across the whole statement:
            // a '?' in a subquery continues the count.
            o.param = params_++;
            next();
            return o;
        }
        // One sign, and only directly before a number: "-5" passes, "--5" and "-?" do not.
        if (isSymbol("-") || isSymbol("+")) {
            const bool neg = isSymbol("-");
            next();
            if (cur().kind != Token::Kind::Number) fail(QStringLiteral("a number was expected"));
            o.slot = cur().ordinal;
            // Kept beside the signed value, because the number that Shape records for the same
            // slot carries no sign.
            o.negative = neg;
            o.lit = number(neg);
            return o;
        }
        if (cur().kind == Token::Kind::Number) {
            o.slot = cur().ordinal;
            o.lit = number(false);
            return o;
        }
        if (cur().kind == Token::Kind::String) {
            o.lit = Value(cur().text);
            next();
            return o;
        }
        // Returned as constructed, so the value of a new Operand has to mean NULL.
        if (isWord("NULL")) {
            next();
            return o;
        }
        if (allowColumn && cur().kind == Token::Kind::Ident && !reserved(cur().text)) {
            o.kind = Operand::Kind::Column;
            o.col = colRef();
            return o;
        }
        fail(allowColumn ? QStringLiteral("a column, a number, a quoted text or ? was expected")
                         : QStringLiteral("a number, a quoted text, NULL or ? was expected"));
    }

    // Serves both a whole statement and the inside of EXISTS, so it stops at the first token that
    // does not belong to it and leaves the check of that token to the caller.
    std::unique_ptr<Select> select() {
        expectWord("SELECT");
        auto s = std::make_unique<Select>();
        if (isWord("DISTINCT")) {
            s->distinct = true;
            next();
        }
        if (isSymbol("*")) {
            s->star = true;
            next();
        } else {
            for (;;) {
                SelectItem item;
                // Looks one token ahead for the parenthesis. For another function, as in SUM(X),
                // the name is read as a column and the parse then fails at "(", where FROM is
                // expected.
                const bool fn = cur().kind == Token::Kind::Ident &&
                                peek().kind == Token::Kind::Symbol &&
                                peek().text == QLatin1String("(");
                if (fn && isWord("MAX")) {
                    next();
                    expectSymbol("(");
                    item.kind = SelectItem::Kind::Max;
                    item.col = colRef();
                    expectSymbol(")");
                } else if (fn && isWord("COUNT")) {
                    next();
                    expectSymbol("(");
                    item.kind = SelectItem::Kind::Count;
                    if (isSymbol("*")) {
                        item.star = true;
                        next();
                    } else {
                        item.col = colRef();
                    }
                    expectSymbol(")");
                } else {
                    item.col = colRef();
                }
                s->items.push_back(std::move(item));
                if (!isSymbol(",")) break;
                next();
            }
        }
        expectWord("FROM");
        s->table = name("a table name");
        if (isWord("AS")) next();
        // Without the test for reserved words, the WHERE or ORDER that follows a table without
        // alias would be taken as its alias.
        if (cur().kind == Token::Kind::Ident && !reserved(cur().text)) s->alias = name("an alias");
        if (isWord("WHERE")) {
            next();
            s->where = condition();
        }
        if (isWord("ORDER")) {
            next();
            expectWord("BY");
            for (;;) {
                OrderItem o;
                o.col = colRef();
                if (isWord("ASC")) {
                    next();
                } else if (isWord("DESC")) {
                    o.descending = true;
                    next();
                }
                s->order.push_back(std::move(o));
                if (!isSymbol(",")) break;
                next();
            }
        }
        // Checked at the end, when items, DISTINCT and ORDER BY are all known. Several functions
        // side by side, such as MAX(A), COUNT(*), are allowed.
        if (s->aggregate()) {
            for (const SelectItem& i : s->items)
                if (i.kind == SelectItem::Kind::Column)
                    fail(QStringLiteral("a column cannot stand beside MAX or COUNT"));
            if (s->distinct || !s->order.empty())
                fail(QStringLiteral("MAX and COUNT take no DISTINCT and no ORDER BY"));
        }
        return s;
    }

    // OR binds weakest, so its sides are whole conjunctions: "a OR b AND c" becomes Or(a, And(b,
    // c)). Chains lean to the left, and "a OR b OR c" becomes Or(Or(a, b), c).
    std::unique_ptr<Cond> condition() {
        auto l = conjunction();
        while (isWord("OR")) {
            next();
            auto c = std::make_unique<Cond>();
            c->kind = Cond::Kind::Or;
            c->left = std::move(l);
            // Moving the tree so far into the new node's left side before reading on is what makes
            // the chain left-leaning.
            c->right = conjunction();
            l = std::move(c);
        }
        return l;
    }

    std::unique_ptr<Cond> conjunction() {
        auto l = negation();
        while (isWord("AND")) {
            next();
            auto c = std::make_unique<Cond>();
            c->kind = Cond::Kind::And;
            c->left = std::move(l);
            c->right = negation();
            l = std::move(c);
        }
        return l;
    }

    // NOT binds tighter than AND: "NOT A = 1 AND B = 2" negates just the first comparison. The
    // call to itself admits repeated NOTs.
    std::unique_ptr<Cond> negation() {
        if (isWord("NOT")) {
            next();
            auto c = std::make_unique<Cond>();
            c->kind = Cond::Kind::Not;
            c->left = negation();
            return c;
        }
        return primary();
    }

    // A parenthesis here groups conditions, not operands: "(A = 1 OR B = 2)" is read through
    // condition(), but "(A) = 1" fails at the closing parenthesis because a comparison is missing.
    std::unique_ptr<Cond> primary() {
        if (isWord("EXISTS")) {
            next();
            expectSymbol("(");
            auto c = std::make_unique<Cond>();
            c->kind = Cond::Kind::Exists;
            if (!isWord("SELECT")) fail(QStringLiteral("SELECT was expected"));
            c->sub = select();
            expectSymbol(")");
            return c;
        }
        if (isSymbol("(")) {
            next();
            auto c = condition();
            expectSymbol(")");
            return c;
        }
        auto c = std::make_unique<Cond>();
        c->a = operand(true);
        if (isWord("IS")) {
            next();
            c->kind = Cond::Kind::IsNull;
            if (isWord("NOT")) {
                // IS NOT NULL stays one node with a flag and is not wrapped in a Not node.
                c->negated = true;
                next();
            }
            expectWord("NULL");
            return c;
        }
        static const std::pair<const char*, CmpOp> ops[] = {{"=", CmpOp::Eq},  {"<>", CmpOp::Ne},
                                                            {"<", CmpOp::Lt},  {">", CmpOp::Gt},
                                                            {"<=", CmpOp::Le}, {">=", CmpOp::Ge}};
        bool found = false;
        // The symbol is compared as a whole, so "<" does not match a "<=" token and at most one
        // entry fits. The token is passed only after the loop.
        for (const auto& [sym, op] : ops)
            if (isSymbol(sym)) {
                c->op = op;
                found = true;
            }
        if (!found) fail(QStringLiteral("a comparison (=, <>, <, >, <=, >=) or IS was expected"));
        next();
        c->kind = Cond::Kind::Compare;
        c->b = operand(true);
        return c;
    }

    // Assignments take two forms: a constant or '?', or a column plus or minus a number or '?'.
    // Without a WHERE the condition stays null.
    std::unique_ptr<Update> update() {
        expectWord("UPDATE");
        auto u = std::make_unique<Update>();
        u->table = name("a table name");
        expectWord("SET");
        for (;;) {
            Assignment a;
            // A qualifier is accepted but not kept: "SET T.A = 1" stores A.
            a.column = colRef().name;
            expectSymbol("=");
            if (cur().kind == Token::Kind::Ident && !reserved(cur().text)) {
                // "QTY = QTY - 1" gives source QTY, subtract set and value 1. A bare column on the
                // right, as in "A = B", is refused for lack of a sign.
                a.kind = Assignment::Kind::AddTo;
                a.source = colRef();
                if (!isSymbol("+") && !isSymbol("-"))
                    fail(QStringLiteral("\"+\" or \"-\" and a number were expected"));
                a.subtract = isSymbol("-");
                next();
                // Needed because operand(false) would also accept a quoted text, NULL or a second
                // sign, as in "A = A + -1".
                if (cur().kind != Token::Kind::Number && cur().kind != Token::Kind::Param)
                    fail(QStringLiteral("a number or ? was expected"));
                a.value = operand(false);
            } else {
                a.value = operand(false);
            }
            u->sets.push_back(std::move(a));
            if (!isSymbol(",")) break;
            next();
        }
        if (isWord("WHERE")) {
            next();
            u->where = condition();
        }
        return u;
    }

    // Columns and values are paired by position. The values are constants or '?', and column names
    // take no qualifier.
    std::unique_ptr<Insert> insert() {
        expectWord("INSERT");
        expectWord("INTO");
        auto ins = std::make_unique<Insert>();
        ins->table = name("a table name");
        expectSymbol("(");
        for (;;) {
            ins->columns.push_back(name("a column name"));
            if (!isSymbol(",")) break;
            next();
        }
        expectSymbol(")");
        expectWord("VALUES");
        expectSymbol("(");
        for (;;) {
            ins->values.push_back(operand(false));
            if (!isSymbol(",")) break;
            next();
        }
        expectSymbol(")");
        // Guards the pairing: "(A, B) VALUES (1)" is refused here with the counts 2 and 1.
        if (ins->values.size() != ins->columns.size())
            fail(QStringLiteral("%1 columns are named but %2 values given")
                     .arg(ins->columns.size())
                     .arg(ins->values.size()));
        return ins;
    }
};

}  // namespace

// The parser refers to the caller's text only during this call; the returned Statement is shared
// and read-only. Any syntax error leaves as a DbError.
std::shared_ptr<const Statement> Parse(const QString& text) {
    Parser p(text);
    return p.statement();
}

// Takes the digits without a sign and applies the sign to the result. On false, out is left
// unchanged; this covers empty input, characters that do not fit and values beyond a double.
bool NumberValue(QStringView digits, bool negative, Value* out) {
    char buf[64];
    // Exactly 64 characters still fit, because from_chars works with an end pointer and needs no
    // terminator.
    if (digits.size() > qsizetype(sizeof buf)) return false;
    bool whole = true;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const char16_t u = digits[i].unicode();
        if (u >= 0x80) return false;  // digits of other scripts are no number of ours
        buf[i] = char(u);
        if (u == '.' || u == 'e' || u == 'E') whole = false;
    }
    const char* p = buf;
    const char* e = buf + digits.size();
    if (whole) {
        int64_t v = 0;
        auto r = std::from_chars(p, e, v);
        // A whole number too large for 64 bits, such as 9223372036854775808, fails here and is
        // read as a double below, at the cost of exact digits.
        if (r.ec == std::errc() && r.ptr == e) {
            *out = Value(negative ? -v : v);
            return true;
        }
    }
    double d = 0;
    auto r = std::from_chars(p, e, d);
    // The test of r.ptr requires the whole text to be used up, so a number followed by leftovers
    // is refused.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(d)) return false;
    *out = Value(negative ? -d : d);
    return true;
}

namespace {
// The tokenizer's classes of characters, with the common ASCII ones decided at once.
bool spaceChar(char16_t u) {
    // Codes 9 to 13 are tab to carriage return. Each of these helpers must agree with its QChar
    // counterpart in the tokenizer, or Shape and Parser would split a text differently.
    return u < 0x80 ? (u == ' ' || (u >= 9 && u <= 13)) : QChar(u).isSpace();
}
// For a character below '0' the difference is negative and wraps to a huge unsigned value, so one
// comparison checks both ends.
bool digitChar(char16_t u) { return u < 0x80 ? unsigned(u - '0') < 10 : QChar(u).isDigit(); }
bool startChar(char16_t u) {
    // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61. The neighbours
    // stay out, as '[' (0x5B) becomes 0x7B, which lies 26 past 'a'.
    return u < 0x80 ? (unsigned((u | 0x20) - 'a') < 26 || u == '_') : identStart(QChar(u));
}
bool partChar(char16_t u) {
    return u < 0x80 ? (unsigned((u | 0x20) - 'a') < 26 || unsigned(u - '0') < 10 || u == '_')
                    : identPart(QChar(u));
}
}  // namespace

// Mirrors the tokenizer: whatever it would refuse makes the shape fail, so that a shape
// always stands for texts that parse alike.
bool Shape(const QString& text, QString* shape, std::vector<Value>* numbers) {
    // "A = 12 AND B = 'x1'" becomes "A = # AND B = 'x1'" with the number 12. Spaces, letter case
    // and quoted texts are kept, so texts that differ in these have different shapes. On false,
    // both outputs hold unfinished work.
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const int n = int(text.size());
    numbers->clear();
    shape->resize(n);  // a shape is never longer than its text
    // Stays valid because shape is not resized again until the scan is over.
    char16_t* out = reinterpret_cast<char16_t*>(shape->data());
    int o = 0;
    bool prevIdent = false;
    int i = 0;
    while (i < n) {
        const char16_t c = s[i];
        if (spaceChar(c)) {
            // A space leaves prevIdent as it was, matching the tokenizer, which looks at the last
            // token and not at the last character.
            out[o++] = c;
            ++i;
            continue;
        }
        const int start = i;
        bool ident = false;
        if (startChar(c)) {
            int j = i + 1;
            while (j < n && partChar(s[j])) ++j;
            ident = true;
            i = j;
        } else if (digitChar(c) || (c == '.' && !prevIdent && i + 1 < n && digitChar(s[i + 1]))) {
            int j = i;
            while (j < n && digitChar(s[j])) ++j;
            if (j < n && s[j] == '.') {
                ++j;
                while (j < n && digitChar(s[j])) ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                int k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < n && digitChar(s[k])) {
                    while (k < n && digitChar(s[k])) ++k;
                    j = k;
                }
            }
            if (j < n && partChar(s[j])) return false;
            Value v;
            // The value is recorded unsigned, since a minus before it stays in the shape: "-5"
            // gives "-#" and 5. A number out of range fails here, as it would in the parser.
            if (!NumberValue(QStringView(s + i, j - i), false, &v)) return false;
            numbers->push_back(std::move(v));
            // The mark cannot be confused with the text's own characters: outside quotes a '#' is
            // refused below, and within quotes it stays enclosed.
            out[o++] = '#';
            prevIdent = false;
            i = j;
            continue;
        } else if (c == '\'') {
            // The doubled quotes are stepped over, not resolved, because the quoted text is copied
            // as written.
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == '\'') {
                    if (j + 1 < n && s[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                ++j;
            }
            if (!closed) return false;
            i = j;
        } else if (c == '?') {
            ++i;
        } else {
            // The tests before strchr matter: a zero character would match the string's own
            // terminator, and one above 0x7F would be cut to another character by the cast.
            if (c >= 0x80 || c == 0 || !std::strchr("=<>(),*.+-;", char(c))) return false;
            ++i;
        }
        // Copies the piece unchanged. Two-character operators need no case of their own, as their
        // characters simply follow each other.
        for (int k = start; k < i; ++k) out[o++] = s[k];
        prevIdent = ident;
    }
    shape->truncate(o);
    return true;
}

}  // namespace kvr::db::sql

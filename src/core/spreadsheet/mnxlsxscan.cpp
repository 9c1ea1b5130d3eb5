/*
 * Reads the shared strings or a sheet of a spreadsheet straight from UTF-8 bytes that arrive in
 * pieces, handing over strings, or rows and cells, as they complete. feed() appends a piece to a
 * buffer and run() takes tokens from it through the states from Start to After; finish() then
 * tells whether the document was closed. The helpers move a pointer passed by reference and answer
 * Done, More or Bad. On More the token is read again from its first byte once there is more input;
 * on Bad the scan gives up for good and leaves the XML to the parser.
 */
#include "mnxlsxscan.h"

#include <cstring>

namespace {

// More means the bytes ended inside a token, so the same call may succeed with a longer buffer.
// Bad is final, but does not mean the XML is malformed: comments, for one, are Bad too.
enum class SstStep { Done, More, Bad };

// What an item may carry over from one read to the next, and the nesting
// followed; beyond either the parser reads the part.
constexpr qsizetype SstMaxCarry = qsizetype(4) << 20;
// Applies to the elements open around an item and, counted anew, to those inside it.
constexpr size_t SstMaxDepth = 64;
constexpr int SstMaxAttributes = 16;

bool sstSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// 1 for a byte that may start a name, 2 for one that may go on in it.
struct SstNameBytes
{
    unsigned char kind[256] = {};
    constexpr SstNameBytes()
    {
        for (int c = 0; c < 256; ++c) {
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            const bool more = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
            // A letter gets 3, a digit, "-" or "." gets 2, and a colon 0, since sstName handles
            // the prefix itself.
            kind[c] = (start ? 1 : 0) | (more ? 2 : 0);
        }
    }
};
constexpr SstNameBytes sstNameBytes;

bool sstNameStart(char c)
{
    // Where char is signed, a byte from 0x80 up would be a negative index without the cast.
    return sstNameBytes.kind[uchar(c)] & 1;
}

bool sstNameChar(char c)
{
    return sstNameBytes.kind[uchar(c)] & 2;
}

// Bytes of text taken as they are: ASCII but markup, references, the "]"
// of a section's end, carriage returns (the parser turns them into line
// feeds) and control characters.
struct SstPlainBytes
{
    bool plain[256] = {};
    constexpr SstPlainBytes()
    {
        // Bytes from 0x80 up stay false, so that sstText sends them through the UTF-8 check.
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '<' && c != '&' && c != ']';
        plain[int('\t')] = true;
        plain[int('\n')] = true;
    }
};
constexpr SstPlainBytes sstPlain;

// The length of the character at p in UTF-8; 0 when it runs past end, -1
// when it is none the parser takes (no UTF-8, a control character,
// U+FFFE or U+FFFF).
int sstCharLength(const char *p, const char *end)
{
    // Needs p < end, as the first byte is read before any length is compared.
    const uchar c = uchar(*p);
    if (c < 0x80)
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : -1;
    int n = 0;
    uchar low = 0x80, high = 0xbf;
    // 0xc0 and 0xc1 could only start overlong forms of ASCII, so two-byte characters begin at
    // 0xc2.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        // The second byte has a narrower range after four lead bytes: 0xe0 and 0xf0 would
        // otherwise allow overlong forms, 0xed the surrogates from U+D800, and 0xf4 values above
        // U+10FFFF.
        if (c == 0xe0)
            low = 0xa0;
        else if (c == 0xed)
            high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0)
            low = 0x90;
        else if (c == 0xf4)
            high = 0x8f;
    } else {
        return -1;
    }
    // Tested before the following bytes are looked at, so a broken character cut off by the end of
    // a read is first reported when the rest arrives.
    if (end - p < n)
        return 0;
    if (uchar(p[1]) < low || uchar(p[1]) > high)
        return -1;
    for (int i = 2; i < n; ++i) {
        if ((uchar(p[i]) & 0xc0) != 0x80)
            return -1;
    }
    // U+FFFE is ef bf be and U+FFFF is ef bf bf: well-formed UTF-8, but not characters of XML.
    if (c == 0xef && uchar(p[1]) == 0xbf && (uchar(p[2]) == 0xbe || uchar(p[2]) == 0xbf))
        return -1;
    return n;
}

// Takes any code up to 0x10ffff without a check of its own; sstReference has ruled out surrogates.
// U+20AC, for example, takes the third branch and becomes e2 82 ac.
void sstAppendUtf8(std::string *out, char32_t code)
{
    if (code < 0x80) {
        out->push_back(char(code));
    } else if (code < 0x800) {
        out->push_back(char(0xc0 | (code >> 6)));
        out->push_back(char(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        out->push_back(char(0xe0 | (code >> 12)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3f)));
        out->push_back(char(0x80 | (code & 0x3f)));
    } else {
        out->push_back(char(0xf0 | (code >> 18)));
        out->push_back(char(0x80 | ((code >> 12) & 0x3f)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3f)));
        out->push_back(char(0x80 | (code & 0x3f)));
    }
}

// At "&": one of the five entities every document has or a reference to
// a character; its character to out, if given.
SstStep sstReference(const char *&p, const char *end, std::string *out)
{
    // Bounds the search for the semicolon, so that a stray "&" becomes Bad instead of asking for
    // more input up to the carry limit.
    constexpr qsizetype longest = 16;
    const char *name = p + 1;
    const char *semicolon = name;
    while (semicolon < end && *semicolon != ';' && semicolon - name <= longest)
        ++semicolon;
    if (semicolon == end)
        return SstStep::More;
    if (*semicolon != ';')
        return SstStep::Bad;
    const std::string_view entity(name, size_t(semicolon - name));
    char32_t code = 0;
    if (entity == "lt") {
        code = '<';
    } else if (entity == "gt") {
        code = '>';
    } else if (entity == "amp") {
        code = '&';
    } else if (entity == "quot") {
        code = '"';
    } else if (entity == "apos") {
        code = '\'';
    } else if (entity.size() >= 2 && entity[0] == '#') {
        // XML knows the lower-case "x" only; in "&#X41;" the "X" is taken for a decimal digit and
        // fails below.
        const bool hex = entity[1] == 'x';
        const std::string_view digits = entity.substr(hex ? 2 : 1);
        if (digits.empty())
            return SstStep::Bad;
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return SstStep::Bad;
            // "&#x41;" gives 4, then 4 * 16 + 1 = 65, an "A". Checking the limit after each digit
            // also keeps the next multiplication within 32 bits, however many digits follow.
            code = code * (hex ? 16 : 10) + char32_t(digit);
            if (code > 0x10ffff)
                return SstStep::Bad;
        }
        // The characters XML allows. A carriage return written as a reference is kept, unlike a
        // raw one, because line-end handling does not touch references.
        const bool isChar = code == 0x9 || code == 0xa || code == 0xd
                || (code >= 0x20 && code <= 0xd7ff) || (code >= 0xe000 && code <= 0xfffd)
                || code >= 0x10000;
        if (!isChar)
            return SstStep::Bad;
    } else {
        return SstStep::Bad;
    }
    if (out)
        sstAppendUtf8(out, code);
    // p moves on success alone, so after More it still stands at the "&".
    p = semicolon + 1;
    return SstStep::Done;
}

// Character data up to the next "<": to out, if given (a carriage return
// there is left to the parser). More leaves p after the last whole
// character.
SstStep sstText(const char *&p, const char *end, std::string *out)
{
    while (p < end) {
        const char *run = p;
        // Takes a whole run of plain bytes at once, so ordinary text costs one table look-up per
        // byte and one append.
        while (p < end && sstPlain.plain[uchar(*p)])
            ++p;
        if (out && p > run)
            out->append(run, size_t(p - run));
        // Reaching the end is More even if the text so far is good: it is complete only when the
        // "<" after it has been seen.
        if (p == end)
            break;
        const char c = *p;
        if (c == '<')
            return SstStep::Done;
        if (c == '&') {
            const SstStep step = sstReference(p, end, out);
            if (step != SstStep::Done)
                return step;
            continue;
        }
        if (c == ']') {
            // Three bytes are needed to tell a lone "]" from "]]>", which XML forbids in character
            // data.
            if (end - p < 3)
                return SstStep::More;
            if (p[1] == ']' && p[2] == '>')
                return SstStep::Bad;
            if (out)
                out->push_back(']');
            ++p;
            continue;
        }
        // With no out the text is thrown away, so its line ends do not matter and the carriage
        // return passes as a character.
        if (c == '\r' && out)
            return SstStep::Bad;
        const int n = sstCharLength(p, end);
        if (n < 0)
            return SstStep::Bad;
        if (n == 0)
            return SstStep::More;
        if (out)
            out->append(p, size_t(n));
        p += n;
    }
    return SstStep::More;
}

// At "<![CDATA[": the section's text to out, if given.
SstStep sstSection(const char *&p, const char *end, std::string *out)
{
    if (end - p < 9)
        return SstStep::More;
    // Callers come here on "<!" alone, so a comment or any other declaration is turned down at
    // this point.
    if (std::memcmp(p, "<![CDATA[", 9) != 0)
        return SstStep::Bad;
    // Works on a copy of the pointer and sets p at the closing "]]>". The text may still have
    // reached out in part when the answer is More; callers clear it before they read the item
    // again.
    const char *q = p + 9;
    while (q < end) {
        const uchar c = uchar(*q);
        if (c == ']') {
            if (end - q < 3)
                return SstStep::More;
            if (q[1] == ']' && q[2] == '>') {
                p = q + 3;
                return SstStep::Done;
            }
        }
        if (c == '\r' && out)
            return SstStep::Bad;
        // Spares the call for printable ASCII; control characters and longer sequences go through
        // the full check.
        const int n = c >= 0x20 && c < 0x80 ? 1 : sstCharLength(q, end);
        if (n < 0)
            return SstStep::Bad;
        if (n == 0)
            return SstStep::More;
        if (out)
            out->append(q, size_t(n));
        q += n;
    }
    return SstStep::More;
}

// A name of ASCII letters, digits, "_", "-" and ".", with one prefix at
// most; local is the part after it.
SstStep sstName(const char *&p, const char *end, std::string_view *name, std::string_view *local)
{
    // The two views point into the input and last no longer than the buffer does. On More or Bad,
    // p may be left inside the name and the views are not set; run() goes back to the start of the
    // token.
    const char *start = p;
    const char *localStart = p;
    if (p == end)
        return SstStep::More;
    if (!sstNameStart(*p))
        return SstStep::Bad;
    ++p;
    for (;;) {
        // A name touching the end may go on in the next read, so it is not complete until a byte
        // that cannot belong to it is seen.
        if (p == end)
            return SstStep::More;
        if (sstNameChar(*p)) {
            ++p;
        } else if (*p == ':' && localStart == start) {
            // For "x:t" the name is "x:t" and local is "t". While localStart equals start no
            // prefix has been met, which is how a second colon is recognised.
            localStart = ++p;
            if (p == end)
                return SstStep::More;
            if (!sstNameStart(*p))
                return SstStep::Bad;
        } else {
            break;
        }
    }
    // A name going on in characters beyond ASCII, or a second prefix.
    if (uchar(*p) >= 0x80 || *p == ':')
        return SstStep::Bad;
    *name = std::string_view(start, size_t(p - start));
    *local = std::string_view(localStart, size_t(p - localStart));
    return SstStep::Done;
}

// Plain pointers and sizes: a tag's room for attributes is made for every
// element and must cost nothing to set up.
struct SstAttribute
{
    // Left uninitialised on purpose of cost: entries from SstTag::count on hold nothing that may
    // be read.
    const char *nameData;
    size_t nameSize;
    // As written, between the quotes.
    const char *valueData;
    size_t valueSize;
    std::string_view name() const { return std::string_view(nameData, nameSize); }
    std::string_view value() const { return std::string_view(valueData, valueSize); }
};

struct SstTag
{
    // The full name with its prefix, which the end tag has to repeat; local is what elements are
    // recognised by.
    std::string_view name;
    std::string_view local;
    bool empty = false;
    SstAttribute attributes[SstMaxAttributes];
    int count = 0;
};

// The value of the attribute named so as the parser gives it, in buffer
// (of 32), or empty when there is none; false when the parser's may differ
// (references, white space it normalises, characters beyond ASCII) or it
// is longer than any the reader takes.
bool sstAttributeValue(const SstTag &tag, std::string_view name, char16_t *buffer,
                       QStringView *value)
{
    *value = QStringView();
    // Compares the name as written, prefix included, so "x:r" is not found when "r" is asked for.
    for (int i = 0; i < tag.count; ++i) {
        if (tag.attributes[i].name() != name)
            continue;
        const std::string_view text = tag.attributes[i].value();
        // Guards the caller's buffer; exactly 32 characters still fit.
        if (text.size() > 32)
            return false;
        for (size_t k = 0; k < text.size(); ++k) {
            const char c = text[k];
            // Where char is signed, bytes from 0x80 up are negative and fail the first test,
            // otherwise the second. Tab and line feed are refused because a parser turns them into
            // spaces.
            if (c < 0x20 || c >= 0x7f || c == '&')
                return false;
            buffer[k] = char16_t(c);
        }
        *value = QStringView(buffer, qsizetype(text.size()));
        // The view points into buffer, so it holds only as long as the caller's array does.
        return true;
    }
    return true;
}

// At "<" and a name: the start tag to its ">", its attributes read and
// left.
SstStep sstStartTag(const char *&p, const char *end, SstTag *tag)
{
    ++p;
    SstStep step = sstName(p, end, &tag->name, &tag->local);
    if (step != SstStep::Done)
        return step;
    tag->count = 0;
    for (;;) {
        // Remembers where the name or last value ended: if no white space follows, another
        // attribute may not begin, so a="1"b="2" is Bad.
        const char *afterValue = p;
        while (p < end && sstSpace(*p))
            ++p;
        if (p == end)
            return SstStep::More;
        if (*p == '>') {
            ++p;
            tag->empty = false;
            return SstStep::Done;
        }
        if (*p == '/') {
            if (end - p < 2)
                return SstStep::More;
            if (p[1] != '>')
                return SstStep::Bad;
            p += 2;
            tag->empty = true;
            return SstStep::Done;
        }
        if (p == afterValue || tag->count == SstMaxAttributes)
            return SstStep::Bad;
        std::string_view name, local;
        step = sstName(p, end, &name, &local);
        if (step != SstStep::Done)
            return step;
        // XML forbids the same attribute twice in a tag; with at most 16 of them a plain search
        // will do.
        for (int i = 0; i < tag->count; ++i) {
            if (tag->attributes[i].name() == name)
                return SstStep::Bad;
        }
        // Counted before its value is known. That does no harm, as a tag that ends in More or Bad
        // is dropped by its caller.
        SstAttribute &attribute = tag->attributes[tag->count++];
        attribute.nameData = name.data();
        attribute.nameSize = name.size();
        while (p < end && sstSpace(*p))
            ++p;
        if (p == end)
            return SstStep::More;
        if (*p != '=')
            return SstStep::Bad;
        ++p;
        while (p < end && sstSpace(*p))
            ++p;
        if (p == end)
            return SstStep::More;
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return SstStep::Bad;
        ++p;
        const char *value = p;
        for (;;) {
            if (p == end)
                return SstStep::More;
            const char c = *p;
            if (c == quote) {
                attribute.valueData = value;
                attribute.valueSize = size_t(p - value);
                ++p;
                break;
            }
            if (c == '<')
                return SstStep::Bad;
            if (c == '&') {
                // Checks the reference and steps over it without decoding it into anything; the
                // value keeps the bytes as written, and sstAttributeValue refuses those with "&".
                step = sstReference(p, end, nullptr);
                if (step != SstStep::Done)
                    return step;
                continue;
            }
            const int n = sstCharLength(p, end);
            if (n < 0)
                return SstStep::Bad;
            if (n == 0)
                return SstStep::More;
            p += n;
        }
    }
}

// At "</": the end tag of the element open.
SstStep sstEndTag(const char *&p, const char *end, std::string_view open)
{
    // The caller has already seen both bytes of "</".
    p += 2;
    std::string_view name, local;
    const SstStep step = sstName(p, end, &name, &local);
    if (step != SstStep::Done)
        return step;
    // Compares with the prefix, as XML demands: "</t>" does not close "<x:t>".
    if (name != open)
        return SstStep::Bad;
    while (p < end && sstSpace(*p))
        ++p;
    if (p == end)
        return SstStep::More;
    if (*p != '>')
        return SstStep::Bad;
    ++p;
    return SstStep::Done;
}

// At "<?xml": the declaration of version 1.0 in UTF-8, the one form read
// here.
SstStep sstDeclaration(const char *&p, const char *end)
{
    constexpr qsizetype longest = 256;
    const char *close = nullptr;
    // Finds the "?>" first, so that the loop below works on a complete declaration and need not
    // deal with More.
    for (const char *q = p + 5; q + 1 < end && q - p < longest; ++q) {
        if (q[0] == '?' && q[1] == '>') {
            close = q;
            break;
        }
    }
    if (!close)
        return end - p < longest ? SstStep::More : SstStep::Bad;
    const char *q = p + 5;
    // The last part accepted: 1 version, 2 encoding, 3 standalone. It enforces their order and
    // rejects repeats; standalone may follow version directly, as the encoding may be left out and
    // is UTF-8 then.
    int seen = 0;
    for (;;) {
        const char *before = q;
        while (q < close && sstSpace(*q))
            ++q;
        if (q == close)
            break;
        // No white space before the next part, as in version="1.0"encoding="utf-8".
        if (q == before)
            return SstStep::Bad;
        const char *name = q;
        while (q < close && *q >= 'a' && *q <= 'z')
            ++q;
        const std::string_view key(name, size_t(q - name));
        while (q < close && sstSpace(*q))
            ++q;
        if (q == close || *q != '=')
            return SstStep::Bad;
        ++q;
        while (q < close && sstSpace(*q))
            ++q;
        if (q == close || (*q != '"' && *q != '\''))
            return SstStep::Bad;
        const char quote = *q++;
        const char *value = q;
        while (q < close && *q != quote)
            ++q;
        if (q == close)
            return SstStep::Bad;
        QByteArray text(value, q - value);
        ++q;
        if (key == "version" && seen == 0 && text == "1.0") {
            seen = 1;
        } else if (key == "encoding" && seen == 1 && text.toLower() == "utf-8") {
            seen = 2;
        } else if (key == "standalone" && seen >= 1 && seen < 3
                   && (text == "yes" || text == "no")) {
            seen = 3;
        } else {
            return SstStep::Bad;
        }
    }
    if (seen == 0)
        return SstStep::Bad;
    p = close + 2;
    return SstStep::Done;
}

// In an item, after its start tag: the texts of its <t> elements but those
// of phonetic runs, to its end tag.
SstStep sstItem(const char *&p, const char *end, std::string_view itemName, std::string *out,
                std::vector<std::string_view> &open)
{
    // Always starts over, since an item cut short is read again from its start tag. The names in
    // open are views into the buffer and serve for this one call.
    open.clear();
    open.push_back(itemName);
    // The depth of the open text, or of the phonetic run being left out.
    size_t text = 0;
    // Both hold the size of open at the element concerned, 0 for none. In
    // <si><r><t>ab</t></r><rPh><t>x</t></rPh></si> the first t sets text to 3 and its end tag
    // resets it; rPh sets skipped to 2, so the t inside it is never marked and the result is "ab".
    size_t skipped = 0;
    for (;;) {
        SstStep step = sstText(p, end, text ? out : nullptr);
        if (step != SstStep::Done)
            return step;
        if (end - p < 2)
            return SstStep::More;
        if (p[1] == '/') {
            step = sstEndTag(p, end, open.back());
            if (step != SstStep::Done)
                return step;
            // Compared before the pop, while the size still counts the element being closed.
            if (open.size() == text)
                text = 0;
            if (open.size() == skipped)
                skipped = 0;
            open.pop_back();
            if (open.empty())
                return SstStep::Done;
        } else if (p[1] == '!') {
            step = sstSection(p, end, text ? out : nullptr);
            if (step != SstStep::Done)
                return step;
        } else if (text || p[1] == '?') {
            // Markup inside a text, instructions: the parser's own way.
            return SstStep::Bad;
        } else {
            SstTag tag;
            step = sstStartTag(p, end, &tag);
            if (step != SstStep::Done)
                return step;
            // An empty element has no end tag to wait for and adds no text, so it never enters
            // open.
            if (tag.empty)
                continue;
            if (open.size() >= SstMaxDepth)
                return SstStep::Bad;
            open.push_back(tag.name);
            // Inside a phonetic run nothing is marked, neither its texts nor a nested run, until
            // the outer one closes.
            if (!skipped) {
                if (tag.local == "t")
                    text = open.size();
                else if (tag.local == "rPh" || tag.local == "phoneticPr")
                    skipped = open.size();
            }
        }
    }
}

// The text read into a string used again for each cell.
void sstSetText(QString *out, const std::string &text)
{
    // Pure ASCII is widened byte by byte into the existing string, which can reuse its storage;
    // one byte beyond ASCII sends the whole text through the decoder.
    for (const char c : text) {
        if (uchar(c) >= 0x80) {
            *out = QString::fromUtf8(text.data(), qsizetype(text.size()));
            return;
        }
    }
    out->resize(qsizetype(text.size()));
    // data() detaches a shared string, so a copy taken of an earlier cell's value does not change.
    char16_t *units = reinterpret_cast<char16_t *>(out->data());
    for (size_t i = 0; i < text.size(); ++i)
        units[i] = char16_t(uchar(text[i]));
}

// After the start tag of a cell: its children to its end tag, as the reader
// takes them (the last value and inline string; other children left).
SstStep sstCell(const char *&p, const char *end, std::string_view cellName, MNXlsxScan::Cell *cell,
                std::string *text, std::vector<std::string_view> &open)
{
    for (;;) {
        // Text directly inside the cell, usually white space, is checked and dropped.
        SstStep step = sstText(p, end, nullptr);
        if (step != SstStep::Done)
            return step;
        if (end - p < 2)
            return SstStep::More;
        if (p[1] == '/')
            return sstEndTag(p, end, cellName);
        if (p[1] == '!') {
            step = sstSection(p, end, nullptr);
            if (step != SstStep::Done)
                return step;
            continue;
        }
        if (p[1] == '?')
            return SstStep::Bad;
        SstTag tag;
        step = sstStartTag(p, end, &tag);
        if (step != SstStep::Done)
            return step;
        if (tag.local == "v") {
            // A later value replaces an earlier one rather than adding to it.
            text->clear();
            // Text and sections of one value are joined: <v>1<![CDATA[2]]>3</v> gives "123". An
            // empty <v/> skips the loop and still counts as a value, an empty one.
            while (!tag.empty) {
                step = sstText(p, end, text);
                if (step != SstStep::Done)
                    return step;
                if (end - p < 2)
                    return SstStep::More;
                if (p[1] == '!') {
                    step = sstSection(p, end, text);
                    if (step != SstStep::Done)
                        return step;
                    continue;
                }
                // Markup inside a value: the parser's own way.
                if (p[1] != '/')
                    return SstStep::Bad;
                step = sstEndTag(p, end, tag.name);
                if (step != SstStep::Done)
                    return step;
                break;
            }
            sstSetText(&cell->value, *text);
            cell->hasValue = true;
        } else if (tag.local == "is") {
            text->clear();
            if (!tag.empty) {
                // An inline string has the same make-up as a shared one, so runs and phonetic
                // texts are treated alike.
                step = sstItem(p, end, tag.name, text, open);
                if (step != SstStep::Done)
                    return step;
            }
            cell->inlineText = QString::fromUtf8(text->data(), qsizetype(text->size()));
            cell->hasInline = true;
        } else {
            cell->hasFormula = cell->hasFormula || tag.local == "f";
            if (!tag.empty) {
                // With no out this just walks to the matching end tag, checking the nesting on the
                // way; the formula's text is not kept.
                step = sstItem(p, end, tag.name, nullptr, open);
                if (step != SstStep::Done)
                    return step;
            }
        }
    }
}

} // namespace

// False once the scan has given up or a receiver has asked to stop; the result does not tell
// which.
bool MNXlsxScan::feed(QByteArrayView bytes)
{
    if (m_state == State::GaveUp || m_state == State::Stopped)
        return false;
    // Drops what the last run finished with. This moves the bytes, so no view into the buffer may
    // be kept from one feed to the next.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(bytes);
    run(false);
    return m_state != State::GaveUp && m_state != State::Stopped;
}

bool MNXlsxScan::finish()
{
    if (m_state == State::GaveUp || m_state == State::Stopped)
        return false;
    // Runs once more with what is left, as a very short document may still be waiting in Start.
    run(true);
    return m_state == State::After;
}

void MNXlsxScan::run(bool final)
{
    // These pointers, and the views made from them, require m_buffer to stay unchanged during the
    // run, so a receiver must not call feed() from its callback.
    const char *const begin = m_buffer.constData();
    const char *const end = begin + m_buffer.size();
    const char *p = begin + m_pos;
    SstStep step = SstStep::Done;
    while (step == SstStep::Done) {
        // Where a token cut short by the end of a read starts again.
        const char *at = p;
        switch (m_state) {
        case State::Start:
            // The first read may be a few bytes long, so this waits until a byte order mark can be
            // told; at the end of input a shorter part goes on as it is.
            if (end - p < 8 && !final) {
                step = SstStep::More;
                break;
            }
            if (end - p >= 3 && std::memcmp(p, "\xef\xbb\xbf", 3) == 0)
                p += 3;
            // The white space is part of the test, since "<?xml-stylesheet" starts with the same
            // five bytes. Without a declaration the document goes on to Prolog as it stands.
            if (end - p >= 6 && std::memcmp(p, "<?xml", 5) == 0 && sstSpace(p[5]))
                step = sstDeclaration(p, end);
            if (step == SstStep::Done)
                m_state = State::Prolog;
            break;
        case State::Prolog: {
            while (p < end && sstSpace(*p))
                ++p;
            // White space passed is not read again after More.
            at = p;
            if (end - p < 2) {
                step = SstStep::More;
                break;
            }
            // Comments, instructions, a document type: left to the parser.
            if (*p != '<' || !sstNameStart(p[1])) {
                step = SstStep::Bad;
                break;
            }
            SstTag tag;
            step = sstStartTag(p, end, &tag);
            if (step != SstStep::Done)
                break;
            // A root the reader would take for an item or a cell.
            if (m_isSheet ? tag.local == "c" || tag.local == "row" || tag.local == "dimension"
                          : tag.local == "si") {
                step = SstStep::Bad;
            } else if (tag.empty) {
                // An empty root is a complete document with nothing to hand over.
                m_state = State::After;
            } else {
                // Must outlast this read, so an entry of m_open may not be a view into m_buffer.
                m_open.emplace_back(tag.name);
                m_state = State::Inside;
            }
            break;
        }
        case State::Inside: {
            step = sstText(p, end, nullptr);
            // Moves the restart point past the text, so long stretches between elements are
            // neither kept nor scanned twice.
            at = p;
            if (step != SstStep::Done)
                break;
            if (end - p < 2) {
                step = SstStep::More;
                break;
            }
            if (p[1] == '/') {
                step = sstEndTag(p, end, m_open.back());
                if (step != SstStep::Done)
                    break;
                m_open.pop_back();
                if (m_open.empty())
                    m_state = State::After;
            } else if (p[1] == '!') {
                step = sstSection(p, end, nullptr);
            } else if (p[1] == '?') {
                step = SstStep::Bad;
            } else {
                SstTag tag;
                step = sstStartTag(p, end, &tag);
                if (step != SstStep::Done)
                    break;
                if (m_isSheet) {
                    if (tag.local == "c") {
                        char16_t ref[32], type[32], style[32];
                        // Resets what the last cell left behind. The value itself stays, with its
                        // storage, so hasValue has to be asked before it is used.
                        m_cell.hasValue = false;
                        m_cell.hasInline = false;
                        m_cell.inlineText = QString();
                        m_cell.hasFormula = false;
                        if (!sstAttributeValue(tag, "r", ref, &m_cell.ref)
                            || !sstAttributeValue(tag, "t", type, &m_cell.type)
                            || !sstAttributeValue(tag, "s", style, &m_cell.style)) {
                            step = SstStep::Bad;
                            break;
                        }
                        // The cell with its children counts as one token. If it is cut short, the
                        // restart is at its start tag, and the receiver sees it once, complete.
                        if (!tag.empty)
                            step = sstCell(p, end, tag.name, &m_cell, &m_text, m_itemOpen);
                        if (step == SstStep::Done && !m_sheet.cell(m_cell)) {
                            // The receiver wants no more. m_pos need not be updated, because
                            // neither feed() nor finish() runs again in this state.
                            m_state = State::Stopped;
                            return;
                        }
                        break;
                    }
                    char16_t buffer[32];
                    QStringView value;
                    if (tag.local == "dimension") {
                        if (!sstAttributeValue(tag, "ref", buffer, &value)) {
                            step = SstStep::Bad;
                            break;
                        }
                        // Called even without a ref attribute, with an empty value then.
                        m_sheet.dimension(value);
                    } else if (tag.local == "row") {
                        if (!sstAttributeValue(tag, "r", buffer, &value)) {
                            step = SstStep::Bad;
                            break;
                        }
                        // Reported at the start tag, thus before the row's cells; those follow as
                        // tokens of their own, so a long row need not fit the carry limit.
                        if (!m_sheet.row(value)) {
                            m_state = State::Stopped;
                            return;
                        }
                    }
                    if (!tag.empty) {
                        // The new element would be one too many when 64 are open already.
                        if (m_open.size() >= SstMaxDepth)
                            step = SstStep::Bad;
                        else
                            m_open.emplace_back(tag.name);
                    }
                } else if (tag.local == "si") {
                    // An earlier attempt at the same item may have left part of its text here.
                    m_text.clear();
                    if (!tag.empty)
                        step = sstItem(p, end, tag.name, &m_text, m_itemOpen);
                    // An empty <si/> is added as an empty string, because cells refer to shared
                    // strings by position and the later ones would shift otherwise.
                    if (step == SstStep::Done
                        && !m_add(QString::fromUtf8(m_text.data(), qsizetype(m_text.size())))) {
                        m_state = State::Stopped;
                        return;
                    }
                } else if (!tag.empty) {
                    if (m_open.size() >= SstMaxDepth)
                        step = SstStep::Bad;
                    else
                        m_open.emplace_back(tag.name);
                }
            }
            break;
        }
        case State::After:
            while (p < end && sstSpace(*p))
                ++p;
            at = p;
            // Only white space may follow the root here. More is the normal end of the loop and
            // leaves the state at After, which is what finish() looks for.
            step = p == end ? SstStep::More : SstStep::Bad;
            break;
        case State::GaveUp:
        case State::Stopped:
            return;
        }
        // Undoes any progress inside the unfinished token, so that m_pos below points to its first
        // byte.
        if (step == SstStep::More)
            p = at;
    }
    // At the end of input an unfinished token or a root still open counts as failure too. Strings,
    // rows and cells handed over before are not taken back.
    if (step == SstStep::Bad || (final && (m_state != State::After || p != end))) {
        m_state = State::GaveUp;
        return;
    }
    m_pos = p - begin;
    // Measures the unfinished rest, not the size of a read: a larger piece is fine if its tokens
    // are complete. The limit of 4194304 bytes also bounds how much is scanned again with each
    // feed.
    if (m_buffer.size() - m_pos > SstMaxCarry)
        m_state = State::GaveUp;
}

// The framework's archive: byte images of its forms, round trips, and damaged
// input that must end in a CArchiveException (never a crash or a read outside
// the data; the test build runs under ASan and UBSan).
#include <gtest/gtest.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Circles count too, since they run the base constructor and destructor. Comparing the number
// before and after a load shows objects that a failed load left behind.
int g_liveShapes = 0;
// The same count for tree nodes; it drops by the whole subtree when a node is deleted.
int g_liveNodes = 0;

// The smallest storable object: its data is a single int32, so the tests can write its byte image
// by hand.
class CArcShape : public CObject {
    DECLARE_SERIAL(CArcShape)
public:
    // Loading creates an object with this constructor and then fills it through Serialize(), so it
    // must exist without arguments.
    CArcShape() { ++g_liveShapes; }
    explicit CArcShape(int32_t v) : value(v) { ++g_liveShapes; }
    ~CArcShape() override { --g_liveShapes; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int32_t value = 0;
};
// The 1 is the schema number stored beside the class name. Loading demands the same number: the
// "schema mismatch" row feeds a 2 and ends in badSchema.
IMPLEMENT_SERIAL(CArcShape, CObject, 1)

class CArcCircle : public CArcShape {
    DECLARE_SERIAL(CArcCircle)
public:
    CArcCircle() = default;
    CArcCircle(int32_t v, double r) : CArcShape(v), radius(r) {}
    void Serialize(CArchive& ar) override {
        // The base part comes first in both directions, which makes the data an int32 followed by
        // a double, 12 bytes.
        CArcShape::Serialize(ar);
        if (ar.IsStoring())
            ar << radius;
        else
            ar >> radius;
    }
    double radius = 0;
};
IMPLEMENT_SERIAL(CArcCircle, CArcShape, 1)

// Version 2 added `extra`; files of version 1 still load.
class CArcVersioned : public CObject {
    DECLARE_SERIAL(CArcVersioned)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << value << extra;
            return;
        }
        // The schema can be asked for once per object; the second call answers with -1 as a UINT.
        // It is therefore kept in a member before the branch below uses it.
        loadedSchema = ar.GetObjectSchema();
        schemaAskedAgain = ar.GetObjectSchema();
        ar >> value;
        // Version 1 data ends after `value`. Reading on would take bytes of whatever follows, so
        // `extra` keeps its default 0.
        if (loadedSchema >= 2)
            ar >> extra;
    }
    int32_t value = 0;
    int32_t extra = 0;
    UINT loadedSchema = 0;
    UINT schemaAskedAgain = 0;
};
// VERSIONABLE_SCHEMA lets an older number through to Serialize(), which then has to handle it.
// Without the flag, version 1 data would be refused with badSchema.
IMPLEMENT_SERIAL(CArcVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CArcStone : public CObject {
    // Has run-time type information but can be neither created by name nor stored.
    DECLARE_DYNAMIC(CArcStone)
};
IMPLEMENT_DYNAMIC(CArcStone, CObject)

class CArcFrame : public CObject {
    // One step further than CArcStone: it can be created from its class information but still not
    // stored, so being creatable must not be enough for the archive.
    DECLARE_DYNCREATE(CArcFrame)
};
IMPLEMENT_DYNCREATE(CArcFrame, CObject)

// A tree: each node owns its children and points back at its parent.
class CArcNode : public CObject {
    DECLARE_SERIAL(CArcNode)
public:
    CArcNode() { ++g_liveNodes; }
    // Deletes the whole subtree, so outside code may delete just the root. The parent pointer is a
    // plain reference and is left alone.
    ~CArcNode() override {
        for (CArcNode* child : children)
            delete child;
        --g_liveNodes;
    }
    // Returns the new child rather than this node, so chained calls go down the tree:
    // root.Add("right")->Add("leaf") puts the leaf below "right". The node owns the child.
    CArcNode* Add(std::string text) {
        auto* child = new CArcNode;
        child->label = std::move(text);
        child->parent = this;
        children.push_back(child);
        return child;
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // When a child is written, its parent is already in the archive's table, so the
            // pointer becomes a short reference and does not start the parent over again. The root
            // writes null.
            ar << label << parent;
            ar.WriteCount(children.size());
            for (CArcNode* child : children)
                ar << child;
        } else {
            ar >> label >> parent;
            // A count larger than the number of bytes left is refused by ReadCount() itself, so a
            // damaged count cannot start a loop of billions of rounds.
            const ULONGLONG count = ar.ReadCount();
            for (ULONGLONG i = 0; i < count; ++i) {
                // A child has to be an object created by this read. A plain >> would also accept a
                // reference to a node read earlier; that node would then have two owners and be
                // deleted twice.
                auto* child = static_cast<CArcNode*>(ar.ReadNewObject(RUNTIME_CLASS(CArcNode)));
                // Entered at once, so that this node's destructor frees the child if reading a
                // later one throws.
                children.push_back(child);
            }
        }
    }
    std::string label;
    CArcNode* parent = nullptr;
    std::vector<CArcNode*> children;
};
IMPLEMENT_SERIAL(CArcNode, CObject, 1)

// ---- helpers ---------------------------------------------------------------------

Bytes Store(const std::function<void(CArchive&)>& write, int bufSize = 4096) {
    CMemFile file;
    CArchive ar(&file, CArchive::store, bufSize);
    write(ar);
    // Part of the data may still sit in the archive's buffer; Close() moves it into the file
    // before the image is taken. The result is a copy, since the file's memory goes away with the
    // file.
    ar.Close();
    return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

// Loads from an exact-size heap copy, so that ASan sees any read past the end.
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read, int bufSize = 4096) {
    std::unique_ptr<BYTE[]> copy(new BYTE[bytes.size()]);
    // An empty vector may return a null data pointer, which memcpy() must not be given even for
    // zero bytes.
    if (!bytes.empty())
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    // The file works on the attached memory itself, so `copy` is declared first and outlives both
    // the file and the archive.
    CMemFile file(copy.get(), static_cast<UINT>(bytes.size()), 0);
    CArchive ar(&file, CArchive::load, bufSize);
    read(ar);
}

// The cause of the CArchiveException the reader ends with (none: no exception).
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    // Other exception types are not caught here. They reach gtest and fail the test, so a bad
    // length that ends in a failed allocation does not pass as an archive error.
    try {
        Load(bytes, read);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The new-class form of a class name with a schema.
Bytes NewClass(const std::string& name, WORD schema) {
    // The tag 0xFFFF, the schema and the name length are 16-bit little-endian numbers, and the
    // name follows without a terminator. "CArcShape" with schema 1 gives FF FF 01 00 09 00 and
    // nine letters, 15 bytes.
    return Concat({{0xFF, 0xFF, BYTE(schema), BYTE(schema >> 8), BYTE(name.size()), BYTE(name.size() >> 8)},
                   Text(name)});
}

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 0x80) & 0xFF);  // GBK lead bytes and NULs
    return s;
}

// ---- primitives ------------------------------------------------------------------

TEST(ArchivePrimitives, ByteImageIsLittleEndian) {
    // Compared with bytes written out by hand, because a round trip alone would also pass if
    // writer and reader shared a wrong byte order or width. Note that bool takes one byte but BOOL
    // four, and LONG stays at four even where the compiler's long has eight.
    const Bytes bytes = Store([](CArchive& ar) {
        ar << BYTE(0xAB) << 'x' << static_cast<signed char>(-2) << true << false;
        ar << WORD(0xBEEF) << int16_t(-2) << int32_t(-3) << uint32_t(0xDEADBEEF);
        ar << int64_t(-4) << uint64_t(0x0102030405060708ull) << 1.5f << -2.25;
        ar << BOOL(TRUE) << LONG(0x11223344) << DWORD(5) << UINT(6);
    });
    const Bytes expected = {
        0xAB, 'x', 0xFE, 0x01, 0x00,                              // 1-byte values
        0xEF, 0xBE, 0xFE, 0xFF,                                   // WORD, short
        0xFD, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE,           // int32, uint32
        0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,           // int64
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,           // uint64
        0x00, 0x00, 0xC0, 0x3F,                                   // float 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xC0,           // double -2.25
        0x01, 0x00, 0x00, 0x00, 0x44, 0x33, 0x22, 0x11,           // BOOL, LONG: 4 bytes
        0x05, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,           // DWORD, UINT
    };
    EXPECT_EQ(bytes, expected);
}

TEST(ArchivePrimitives, EveryTypeRoundTripsItsExtremes) {
    using L8 = std::numeric_limits<int8_t>;
    using L16 = std::numeric_limits<int16_t>;
    using L32 = std::numeric_limits<int32_t>;
    using L64 = std::numeric_limits<int64_t>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Bytes bytes = Store([&](CArchive& ar) {
        ar << BYTE(0) << BYTE(255) << char(-128) << static_cast<signed char>(L8::min()) << true;
        ar << WORD(0xFFFF) << L16::min() << L16::max() << L32::min() << L32::max() << uint32_t(0xFFFFFFFF);
        ar << L64::min() << L64::max() << std::numeric_limits<uint64_t>::max();
        // Where int64_t is a long, long long is a separate type with an overload of its own; the
        // value needs more than 32 bits, so a narrowing one would show.
        ar << 12345678901LL << 12345678901ULL;
        ar << -inf << std::numeric_limits<float>::denorm_min() << nan << -0.0 << 0x7fffffff * 1.0;
    });
    // One term per group: five single bytes, the WORD, two int16, three 32-bit and three 64-bit
    // values, two long longs, two floats and three doubles, 95 bytes together.
    EXPECT_EQ(bytes.size(), 5u + 2 + 4 + 12 + 24 + 16 + 4 + 4 + 8 + 8 + 8);

    Load(bytes, [&](CArchive& ar) {
        BYTE b0, b1;
        char c;
        signed char sc;
        bool flag = false;
        WORD w;
        int16_t s0, s1;
        int32_t i0, i1;
        uint32_t u;
        int64_t l0, l1;
        uint64_t ul;
        long long ll;
        unsigned long long ull;
        float f0, f1;
        double d0, d1, d2;
        ar >> b0 >> b1 >> c >> sc >> flag >> w >> s0 >> s1 >> i0 >> i1 >> u >> l0 >> l1 >> ul >> ll >> ull;
        ar >> f0 >> f1 >> d0 >> d1 >> d2;
        EXPECT_EQ(b0, 0);
        EXPECT_EQ(b1, 255);
        EXPECT_EQ(c, char(-128));
        EXPECT_EQ(sc, L8::min());
        EXPECT_TRUE(flag);
        EXPECT_EQ(w, 0xFFFF);
        EXPECT_EQ(s0, L16::min());
        EXPECT_EQ(s1, L16::max());
        EXPECT_EQ(i0, L32::min());
        EXPECT_EQ(i1, L32::max());
        EXPECT_EQ(u, 0xFFFFFFFFu);
        EXPECT_EQ(l0, L64::min());
        EXPECT_EQ(l1, L64::max());
        EXPECT_EQ(ul, std::numeric_limits<uint64_t>::max());
        EXPECT_EQ(ll, 12345678901LL);
        EXPECT_EQ(ull, 12345678901ULL);
        EXPECT_EQ(f0, -inf);
        EXPECT_EQ(f1, std::numeric_limits<float>::denorm_min());
        // NaN is unequal even to itself and -0.0 equals 0.0, so EXPECT_EQ would fail on the first
        // and miss a lost sign on the second.
        EXPECT_TRUE(std::isnan(d0));
        EXPECT_TRUE(std::signbit(d1));
        EXPECT_EQ(d2, 2147483647.0);
    });
}

TEST(ArchivePrimitives, AnyNonZeroByteReadsAsTrue) {
    Load({0x00, 0x01, 0x7F}, [](CArchive& ar) {
        // Each variable starts with the opposite of its expected value, so one left unread fails.
        // The byte 0x7F must be turned into a proper true; copied raw into a bool it would be
        // undefined behaviour, which UBSan reports.
        bool a = true, b = false, c = false;
        ar >> a >> b >> c;
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
        EXPECT_TRUE(c);
    });
}

// ---- texts and counts --------------------------------------------------------------

TEST(ArchiveText, LengthPrefixForms) {
    struct Row {
        size_t length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. 0xFF announces a 16-bit length, and 0xFFFF in that place a
    // 32-bit one: 300 is 0x012C and gives FF 2C 01, 70000 is 0x11170 and gives 70 11 01 00 after
    // three FF. 0xFFFE already needs the long form, because FF FE FF is the mark of UTF-16 text.
    const Row rows[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        const std::string text = Pattern(row.length);
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), row.prefix.size() + row.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + row.prefix.size()), row.prefix);
        EXPECT_EQ(std::memcmp(bytes.data() + row.prefix.size(), text.data(), row.length), 0);

        // Not empty at first, so the row of length 0 shows that loading replaces the old text.
        std::string back = "old";
        Load(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back, text);
    }
}

TEST(ArchiveText, Utf16FormReadsAsGbk) {
    // "中a" in UTF-16, with the short and the 16-bit character count.
    const Bytes shortForm = {0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x4E, 'a', 0x00, 7};
    const Bytes wordForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 0x2D, 0x4E, 'a', 0x00, 7};
    for (const Bytes& bytes : {shortForm, wordForm}) {
        std::string back;
        BYTE after = 0;
        Load(bytes, [&](CArchive& ar) { ar >> back >> after; });
        EXPECT_EQ(back, "中a");
        EXPECT_EQ(after, 7) << "the reader stops after the characters";
    }
}

TEST(ArchiveText, LiteralsAreGbkBytesWithoutTerminator) {
    const Bytes bytes = Store([](CArchive& ar) {
        // A literal goes down the text path: two GBK characters give length 4. A null pointer is
        // stored as an empty text, one zero byte, and a std::string keeps its inner NUL because
        // its size is used.
        ar << "用户" << static_cast<LPCSTR>(nullptr) << std::string("a\0b", 3);
    });
    EXPECT_EQ(bytes, (Bytes{0x04, 0xD3, 0xC3, 0xBB, 0xA7, 0x00, 0x03, 'a', 0x00, 'b'}));
}

TEST(ArchiveText, LongerPrefixFormsAreAcceptedForShortTexts) {
    // The writer would use one-byte lengths here. The reader has to accept 3 as FF 03 00 and 2 as
    // FF FF FF 02 00 00 00 as well.
    Load({0xFF, 0x03, 0x00, 'a', 'b', 'c', 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'd', 'e'},
         [](CArchive& ar) {
             std::string a, b;
             ar >> a >> b;
             EXPECT_EQ(a, "abc");
             EXPECT_EQ(b, "de");
         });
}

TEST(ArchiveCount, CountForms) {
    struct Row {
        ULONGLONG count;
        Bytes image;
    };
    // Counts up to 0xFFFE take two bytes. 0xFFFF announces a four-byte count, so the number 0xFFFF
    // itself has to use the long form. Unlike in text lengths, 0xFFFE has no special meaning here.
    const Row rows[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        // A count is followed by at least one byte per element.
        const std::string elements(row.count, 'e');
        // The filler is needed for the load below: ReadCount() compares the count with the bytes
        // left and would otherwise end in endOfFile.
        const Bytes bytes = Store([&](CArchive& ar) {
            ar.WriteCount(row.count);
            ar.Write(elements.data(), static_cast<UINT>(elements.size()));
        });
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + row.image.size()), row.image);
        Load(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), row.count); });
    }
}

// ---- objects -----------------------------------------------------------------------

TEST(ArchiveObjects, NewClassClassReferenceAndObjectReference) {
    CArcShape a(7), b(9);
    // Classes and objects share one numbering that starts at 1, with 0 for null. The class gets 1,
    // `a` 2 and `b` 3. A tag with the top bit set refers to a class (0x8001), one without it to an
    // object (0x0002), so the second `a` costs two bytes and no data.
    const Bytes bytes = Store([&](CArchive& ar) { ar << &a << &b << &a << static_cast<CObject*>(nullptr); });
    const Bytes expected = Concat({
        NewClass("CArcShape", 1), {0x07, 0x00, 0x00, 0x00},  // class 1, object 2
        {0x01, 0x80}, {0x09, 0x00, 0x00, 0x00},             // class 1 again, object 3
        {0x02, 0x00},                                       // object 2 again
        {0x00, 0x00},                                       // null
    });
    EXPECT_EQ(bytes, expected);

    const int live = g_liveShapes;
    Load(bytes, [&](CArchive& ar) {
        // `n` starts at a real object, so the stored null has to overwrite it.
        CArcShape *x = nullptr, *y = nullptr, *z = nullptr, *n = &a;
        ar >> x >> y >> z >> n;
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(x->GetRuntimeClass(), RUNTIME_CLASS(CArcShape));
        EXPECT_EQ(x->value, 7);
        EXPECT_EQ(y->value, 9);
        EXPECT_EQ(z, x);
        EXPECT_EQ(n, nullptr);
        // `z` is the same object as `x` and must not be deleted as well.
        delete x;
        delete y;
    });
    EXPECT_EQ(g_liveShapes, live);
}

TEST(ArchiveObjects, DerivedObjectsLoadThroughTheirBaseClass) {
    CArcCircle circle(3, 2.5);
    CArcShape shape(4);
    const Bytes bytes = Store([&](CArchive& ar) { ar << &circle << &shape << &circle; });
    Load(bytes, [](CArchive& ar) {
        // The stored class name decides what is created; the pointer's own type sets just the base
        // that class must derive from. A circle thus arrives whole through a CObject pointer.
        CObject* first = nullptr;
        CArcShape* second = nullptr;
        const CObject* third = nullptr;
        ar >> first >> second >> third;
        auto* c = DYNAMIC_DOWNCAST(CArcCircle, first);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->value, 3);
        EXPECT_EQ(c->radius, 2.5);
        EXPECT_EQ(second->value, 4);
        EXPECT_EQ(third, first);
        delete first;
        delete second;
    });
}

TEST(ArchiveObjects, TreeWithBackPointersRoundTrips) {
    CArcNode root;
    root.label = "root";
    CArcNode* left = root.Add("left");
    left->Add(std::string(300, 'x'));
    root.Add("right")->Add("leaf");
    const Bytes bytes = Store([&](CArchive& ar) { ar << &root; });

    Load(bytes, [](CArchive& ar) {
        CArcNode* back = nullptr;
        ar >> back;
        ASSERT_NE(back, nullptr);
        // Takes the tree before the next ASSERT can leave the lambda, so a failure does not leak
        // it. Owning the root is enough, since it deletes its children.
        std::unique_ptr<CArcNode> owner(back);
        EXPECT_EQ(back->label, "root");
        EXPECT_EQ(back->parent, nullptr);
        ASSERT_EQ(back->children.size(), 2u);
        EXPECT_EQ(back->children[0]->parent, back);
        EXPECT_EQ(back->children[0]->children[0]->label, std::string(300, 'x'));
        // The back pointer has to lead to the newly loaded parent, so the reader must enter an
        // object in its table before it reads that object's data.
        EXPECT_EQ(back->children[0]->children[0]->parent, back->children[0]);
        EXPECT_EQ(back->children[1]->children[0]->label, "leaf");
    });
}

TEST(ArchiveObjects, BigIndexFormsBeyond0x7FFE) {
    // Class 1, then objects 2 .. 0x8000; the circle class becomes 0x8001.
    std::vector<std::unique_ptr<CArcShape>> shapes;
    for (int i = 0; i < 0x7FFF; ++i)
        shapes.push_back(std::make_unique<CArcShape>(i));
    CArcCircle c1(1, 1.0), c2(2, 2.0);
    const Bytes bytes = Store([&](CArchive& ar) {
        for (const auto& s : shapes)
            ar << s.get();
        ar << &c1 << &c2;                 // new class 0x8001 (object 0x8002), class ref 0x8001 (object 0x8003)
        // shapes[i] has index i + 2. 0x7FFE is the highest index with a two-byte reference,
        // because 0x7FFF is itself the tag that announces a four-byte one.
        ar << shapes[0x7FFC].get();       // object 0x7FFE: small form
        ar << shapes[0x7FFD].get();       // object 0x7FFF: big form
        ar << &c2;                        // object 0x8003: big form
    });
    const size_t circleObject = 8 + 4 + 8;  // int32 + double after the class form
    // After the tag FF 7F comes a 32-bit number whose top bit marks a class: 01 80 00 80 is
    // 0x80008001, so class 0x8001. Object 0x7FFF has that bit clear and reads FF 7F 00 00.
    const Bytes tail = Concat({
        {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80}, {0x02, 0x00, 0x00, 0x00},
        {0, 0, 0, 0, 0, 0, 0, 0x40},         // c2: big class ref 0x80008001, value, radius 2.0
        {0xFE, 0x7F},                        // object 0x7FFE
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},  // object 0x7FFF
        {0xFF, 0x7F, 0x03, 0x80, 0x00, 0x00},  // object 0x8003
    });
    // The image must be longer than the tail, or the iterator arithmetic below would start before
    // its first byte.
    ASSERT_GT(bytes.size(), tail.size() + circleObject);
    EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);

    Load(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> owned;
        for (int i = 0; i < 0x7FFF; ++i) {
            CArcShape* s = nullptr;
            ar >> s;
            ASSERT_EQ(s->value, i);
            owned.emplace_back(s);
        }
        CArcShape *x = nullptr, *y = nullptr, *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
        ar >> x >> y >> r1 >> r2 >> r3;
        // The archive created just two objects here; the three references point at ones already
        // owned, so they are compared and not stored again.
        owned.emplace_back(x);
        owned.emplace_back(y);
        EXPECT_EQ(static_cast<CArcCircle*>(y)->radius, 2.0);
        EXPECT_EQ(r1, owned[0x7FFC].get());
        EXPECT_EQ(r2, owned[0x7FFD].get());
        EXPECT_EQ(r3, y);
    });
}

TEST(ArchiveObjects, VersionableSchemaLoadsOlderObjects) {
    CArcVersioned v;
    v.value = 5;
    v.extra = 6;
    const Bytes current = Store([&](CArchive& ar) { ar << &v; });
    EXPECT_EQ(current, Concat({NewClass("CArcVersioned", 2), {5, 0, 0, 0, 6, 0, 0, 0}}));

    // The same object as version 1 wrote it: no `extra`.
    const Bytes older = Concat({NewClass("CArcVersioned", 1), {5, 0, 0, 0}});
    struct Row {
        Bytes bytes;
        UINT schema;
        int32_t extra;
    };
    for (const Row& row : {Row{current, 2, 6}, Row{older, 1, 0}}) {
        Load(row.bytes, [&](CArchive& ar) {
            CArcVersioned* back = nullptr;
            ar >> back;
            std::unique_ptr<CArcVersioned> owner(back);
            EXPECT_EQ(back->loadedSchema, row.schema);
            EXPECT_EQ(back->schemaAskedAgain, static_cast<UINT>(-1));
            EXPECT_EQ(back->value, 5);
            EXPECT_EQ(back->extra, row.extra);
        });
    }
}

TEST(ArchiveObjects, ClassesAloneAndMappedObjects) {
    CArcShape document(1), other(2);
    const Bytes bytes = Store([&](CArchive& ar) {
        // MapObject() gives the object an index and writes nothing, so both sides can refer to a
        // document they already hold. The loading side must make the same calls in the same order,
        // or the two numberings part.
        ar.MapObject(&document);                 // index 1
        ar.SerializeClass(RUNTIME_CLASS(CArcShape));   // index 2
        ar.WriteClass(RUNTIME_CLASS(CArcShape));
        ar << &document << &other;
    });
    // The mapped document leaves no bytes of its own. The class is written out once as index 2;
    // WriteClass() then adds the reference 02 80, the document becomes 01 00, and `other` follows
    // as class reference plus data.
    EXPECT_EQ(bytes, Concat({NewClass("CArcShape", 1), {0x02, 0x80}, {0x01, 0x00}, {0x02, 0x80, 2, 0, 0, 0}}));

    Load(bytes, [&](CArchive& ar) {
        ar.MapObject(&document);
        ar.SerializeClass(RUNTIME_CLASS(CArcShape));
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
        UINT schema = 0;
        // Asking for the base CObject is enough, and the result is the stored class rather than
        // the one asked for.
        EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CObject), &schema), RUNTIME_CLASS(CArcShape));
        EXPECT_EQ(schema, 1u);
        CArcShape *d = nullptr, *o = nullptr;
        ar >> d >> o;
        EXPECT_EQ(d, &document);
        // Just `o` was created by the load. `d` is the local document and must not be deleted.
        std::unique_ptr<CArcShape> owner(o);
        EXPECT_EQ(o->value, 2);
    });
}

TEST(ArchiveObjects, ObjectsWithoutSerialSupportAreRefused) {
    CArcStone stone;
    CArcFrame frame;
    for (CObject* object : {static_cast<CObject*>(&stone), static_cast<CObject*>(&frame)}) {
        // Each object gets an archive of its own, so the first refusal cannot influence the
        // second.
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        try {
            ar << object;
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    }
}

// ---- damaged input -----------------------------------------------------------------

enum class Reader { Int, Text, Count, Shape, Circle, TwoShapes, NewShapeAfterShape };

// Reads what the row asks for and frees the objects that came out. `owned` is also unwound when a
// later read throws, so a raised live count afterwards means an object that no caller ever
// received.
void ReadWith(Reader reader, CArchive& ar) {
    std::vector<std::unique_ptr<CObject>> owned;
    std::set<CObject*> seen;
    auto own = [&](CObject* p) {
        // A back reference can return the same object twice; `seen` keeps it from getting two
        // owners.
        if (p != nullptr && seen.insert(p).second)
            owned.emplace_back(p);
    };
    switch (reader) {
    case Reader::Int: {
        int32_t v;
        ar >> v;
        break;
    }
    case Reader::Text: {
        std::string s;
        ar >> s;
        break;
    }
    case Reader::Count:
        ar.ReadCount();
        break;
    case Reader::Shape:
        own(ar.ReadObject(RUNTIME_CLASS(CArcShape)));
        break;
    case Reader::Circle:
        own(ar.ReadObject(RUNTIME_CLASS(CArcCircle)));
        break;
    case Reader::TwoShapes:
        own(ar.ReadObject(RUNTIME_CLASS(CArcShape)));
        own(ar.ReadObject(RUNTIME_CLASS(CArcShape)));
        break;
    case Reader::NewShapeAfterShape:
        own(ar.ReadObject(RUNTIME_CLASS(CArcShape)));
        // ReadNewObject() accepts a new object or null but refuses a reference to the shape read
        // just before.
        own(ar.ReadNewObject(RUNTIME_CLASS(CArcShape)));
        break;
    }
}

TEST(ArchiveDamage, MalformedInputEndsInTheRightCause) {
    // Also the prefix for rows that confuse the two kinds of index: after it, 01 00 asks for an
    // object where the class stands, and 02 80 for a class where the object stands.
    const Bytes shape = Concat({NewClass("CArcShape", 1), {1, 0, 0, 0}});  // class 1, object 2
    struct Row {
        const char* what;
        Bytes bytes;
        Reader reader;
        int cause;
    };
    // Lengths and counts that promise more than the data holds end as endOfFile, even when they
    // are huge: F0 FF FF FF claims 0xFFFFFFF0 bytes with one present. Text forms the reader does
    // not take end as genericException. Class names must match in full and in case, so "CArcShape"
    // followed by a NUL and an "x" is unknown, and a stored class must derive from the requested
    // one. Index errors cover numbers outside the table and numbers naming the wrong kind of
    // entry.
    const Row rows[] = {
        {"empty int", {}, Reader::Int, CArchiveException::endOfFile},
        {"three bytes of an int", {1, 2, 3}, Reader::Int, CArchiveException::endOfFile},
        {"text shorter than its length", {5, 'a', 'b'}, Reader::Text, CArchiveException::endOfFile},
        {"text prefix cut", {0xFF, 0x2C}, Reader::Text, CArchiveException::endOfFile},
        {"forged 3-byte length", {0xFF, 0x00, 0x10, 'a'}, Reader::Text, CArchiveException::endOfFile},
        {"forged 7-byte length", {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a'}, Reader::Text,
         CArchiveException::endOfFile},
        {"64-bit length form", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 'a'},
         Reader::Text, CArchiveException::genericException},
        {"UTF-16 text cut", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b'}, Reader::Text,
         CArchiveException::endOfFile},
        {"UTF-16 marker twice", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00}, Reader::Text,
         CArchiveException::genericException},
        {"forged long count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Reader::Count, CArchiveException::endOfFile},
        {"count beyond the data", {0x10, 0x00, 1, 2}, Reader::Count, CArchiveException::endOfFile},
        {"unknown class", Concat({NewClass("CArcNobody", 1), {1, 0, 0, 0}}), Reader::Shape,
         CArchiveException::badClass},
        {"class of other spelling", Concat({NewClass("carcshape", 1), {1, 0, 0, 0}}), Reader::Shape,
         CArchiveException::badClass},
        {"class without serial support", Concat({NewClass("CArcStone", 0xFFFF)}), Reader::Shape,
         CArchiveException::badClass},
        {"creatable class without serial support", Concat({NewClass("CArcFrame", 0xFFFF)}), Reader::Shape,
         CArchiveException::badClass},
        {"empty class name", {0xFF, 0xFF, 1, 0, 0, 0}, Reader::Shape, CArchiveException::badClass},
        {"class name too long", Concat({NewClass(std::string(1000, 'C'), 1)}), Reader::Shape,
         CArchiveException::badClass},
        {"class name cut", {0xFF, 0xFF, 1, 0, 9, 0, 'C', 'A'}, Reader::Shape, CArchiveException::endOfFile},
        {"class name with a NUL", Concat({NewClass(std::string("CArcShape\0x", 11), 1), {1, 0, 0, 0}}),
         Reader::Shape, CArchiveException::badClass},
        {"schema mismatch", Concat({NewClass("CArcShape", 2), {1, 0, 0, 0}}), Reader::Shape,
         CArchiveException::badSchema},
        {"unexpected class", shape, Reader::Circle, CArchiveException::badClass},
        {"object data cut", Concat({NewClass("CArcShape", 1), {1, 0}}), Reader::Shape,
         CArchiveException::endOfFile},
        {"class index beyond the table", {0x05, 0x80}, Reader::Shape, CArchiveException::badIndex},
        {"class index 0", {0x00, 0x80, 1, 0, 0, 0}, Reader::Shape, CArchiveException::badIndex},
        {"object index beyond the table", {0x05, 0x00}, Reader::Shape, CArchiveException::badIndex},
        {"object index naming a class", Concat({shape, {0x01, 0x00}}), Reader::TwoShapes,
         CArchiveException::badIndex},
        {"class index naming an object", Concat({shape, {0x02, 0x80, 1, 0, 0, 0}}), Reader::TwoShapes,
         CArchiveException::badIndex},
        {"big tag cut", {0xFF, 0x7F, 0x01, 0x00}, Reader::Shape, CArchiveException::endOfFile},
        {"big object index beyond the table", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, Reader::Shape,
         CArchiveException::badIndex},
        {"big class index beyond the table", {0xFF, 0x7F, 0x05, 0x00, 0x00, 0x80}, Reader::Shape,
         CArchiveException::badIndex},
        {"largest big class index", {0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}, Reader::Shape,
         CArchiveException::badIndex},
        {"reference where a new object must be", Concat({shape, {0x02, 0x00}}), Reader::NewShapeAfterShape,
         CArchiveException::badIndex},
    };
    for (const Row& row : rows) {
        // Taken anew for each row, so a leak is reported with the row that caused it. In "object
        // data cut" the object exists before its data runs out and is not handed to the caller, so
        // the archive has to free it.
        const int live = g_liveShapes;
        EXPECT_EQ(LoadCause(row.bytes, [&](CArchive& ar) { ReadWith(row.reader, ar); }), row.cause) << row.what;
        EXPECT_EQ(g_liveShapes, live) << row.what << ": objects left behind";
    }
    // The table's own control: the valid prefix loads.
    EXPECT_EQ(LoadCause(shape, [](CArchive& ar) { ReadWith(Reader::Shape, ar); }), CArchiveException::none);
    // Null passes where a new object is wanted; it is the reference that the table's last row
    // refuses.
    EXPECT_EQ(LoadCause(Concat({shape, {0x00, 0x00}}), [](CArchive& ar) { ReadWith(Reader::NewShapeAfterShape, ar); }),
              CArchiveException::none);
}

TEST(ArchiveDamage, EveryCutAndEveryChangedByteOfATreeFailsCleanly) {
    CArcNode root;
    root.label = "root";
    root.Add(std::string(300, 'L'))->Add("a");
    CArcNode* right = root.Add("right");
    right->Add("b");
    right->Add(std::string(20, 'c'))->Add("d");
    const Bytes bytes = Store([&](CArchive& ar) { ar << &root; });

    const int liveBefore = g_liveNodes;
    // Tells whether the tree loaded. Exceptions other than CArchiveException escape and fail the
    // test. The 16-byte buffer makes the 300-byte label and many small values cross a refill.
    auto tryLoad = [](const Bytes& data) {
        try {
            Load(data, [](CArchive& ar) {
                CArcNode* back = nullptr;
                ar >> back;
                delete back;
            }, 16);
            return true;
        } catch (const CArchiveException&) {
            return false;
        }
    };
    // No shorter prefix can be a whole tree, because the final two bytes are the child count of
    // the last node.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(tryLoad(Bytes(bytes.begin(), bytes.begin() + cut))) << "cut at " << cut;
    int loaded = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Zero and 0xFF reach the null and marker values, +1 shifts lengths, counts and indexes by
        // one, and 0x80 changes the high bits of a tag. Where the byte already has the value, the
        // copy is unchanged and loads.
        for (BYTE change : {BYTE(0x00), BYTE(0xFF), BYTE(bytes[at] + 1), BYTE(0x80)}) {
            Bytes damaged = bytes;
            damaged[at] = change;
            loaded += tryLoad(damaged);
        }
    }
    EXPECT_GT(loaded, 0);  // changed label bytes still load
    // Covers the half-built trees too: nodes read before an error must be freed together with the
    // node that failed.
    EXPECT_EQ(g_liveNodes, liveBefore);
}

TEST(ArchiveDamage, DeepNestingIsRefusedBeforeTheStackRunsOut) {
    // Each node: label "", parent null, one child (the next node).
    Bytes bytes = NewClass("CArcNode", 1);
    // Seven bytes per further node: the class reference 01 80 and these five. The whole input is
    // about 700 KB.
    const Bytes body = {0x00, 0x00, 0x00, 0x01, 0x00};
    bytes.insert(bytes.end(), body.begin(), body.end());
    // Each child is read inside its parent's Serialize(), so nesting in the data becomes depth on
    // the stack. The innermost node claims a child that is not there; a reader without a depth
    // limit would at best arrive at endOfFile, not at the expected genericException.
    for (int i = 0; i < 100000; ++i) {
        bytes.insert(bytes.end(), {0x01, 0x80});
        bytes.insert(bytes.end(), body.begin(), body.end());
    }
    const int liveBefore = g_liveNodes;
    EXPECT_EQ(LoadCause(bytes, [](CArchive& ar) {
                  CArcNode* back = nullptr;
                  ar >> back;
                  delete back;
              }),
              CArchiveException::genericException);
    EXPECT_EQ(g_liveNodes, liveBefore);
}

// ---- modes, buffering and files ---------------------------------------------------------

int CauseOf(const std::function<void()>& action) {
    // The counterpart of LoadCause() for archives the test already holds; it gives `none` when the
    // action does not throw.
    try {
        action();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(ArchiveModes, ReadingAStoreAndWritingALoadAreErrors) {
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    int32_t v = 0;
    std::string s;
    BYTE raw[4];
    EXPECT_EQ(CauseOf([&] { storing >> v; }), CArchiveException::writeOnly);
    EXPECT_EQ(CauseOf([&] { storing >> s; }), CArchiveException::writeOnly);
    EXPECT_EQ(CauseOf([&] { storing.Read(raw, 4); }), CArchiveException::writeOnly);
    // The wrong mode is reported even with a null class argument. A refused call also leaves the
    // archive in its mode, as the next line confirms.
    EXPECT_EQ(CauseOf([&] { storing.ReadObject(nullptr); }), CArchiveException::writeOnly);
    EXPECT_TRUE(storing.IsStoring());

    BYTE data[8] = {};
    CMemFile input(data, sizeof data, 0);
    CArchive loading(&input, CArchive::load);
    CArcShape shape;
    EXPECT_TRUE(loading.IsLoading());
    EXPECT_EQ(CauseOf([&] { loading << v; }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { loading << "x"; }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { loading.Write(raw, 4); }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { loading << &shape; }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { loading.WriteCount(1); }), CArchiveException::readOnly);

    // Closing detaches the file. A read afterwards is reported as genericException, which keeps it
    // apart from data that has simply ended.
    loading.Close();
    EXPECT_EQ(loading.GetFile(), nullptr);
    EXPECT_EQ(CauseOf([&] { loading >> v; }), CArchiveException::genericException);
}

TEST(ArchiveBuffer, SmallBufferCarriesLargeValues) {
    const std::string big = Pattern(5000);
    // Record i takes 9 + i bytes, so values meet the ends of the 16-byte buffer at changing
    // places, and the later texts are longer than the buffer. The image must equal the one made
    // with the default buffer below.
    const Bytes bytes = Store([&](CArchive& ar) {
        for (int i = 0; i < 100; ++i)
            ar << int64_t(i) << std::string(i, 'a');
        ar << big;
        ar.Write(big.data(), 17);
    }, 16);
    EXPECT_EQ(bytes, Store([&](CArchive& ar) {
        for (int i = 0; i < 100; ++i)
            ar << int64_t(i) << std::string(i, 'a');
        ar << big;
        ar.Write(big.data(), 17);
    }));
    Load(bytes, [&](CArchive& ar) {
        for (int i = 0; i < 100; ++i) {
            int64_t n;
            std::string s;
            ar >> n >> s;
            ASSERT_EQ(n, i);
            ASSERT_EQ(s, std::string(i, 'a'));
        }
        std::string back;
        ar >> back;
        EXPECT_EQ(back, big);
        char raw[20] = {};
        // A raw Read() returns what there is, 17 of the 20 bytes asked for and then 0, whereas >>
        // throws at the end of the data.
        EXPECT_EQ(ar.Read(raw, sizeof raw), 17u);  // the end of the data is not an error here
        EXPECT_EQ(std::memcmp(raw, big.data(), 17), 0);
        EXPECT_EQ(ar.Read(raw, sizeof raw), 0u);
    }, 16);
}

TEST(ArchiveBuffer, FlushGivesBackWhatWasReadAhead) {
    BYTE data[12] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    CMemFile file(data, sizeof data, 0);
    CArchive ar(&file, CArchive::load);
    int32_t v = 0;
    ar >> v;
    EXPECT_EQ(v, 1);
    // The archive has already taken more than four bytes from the file; the 8 is what the reader
    // has not consumed, wherever it lies.
    EXPECT_EQ(ar.GetBytesLeft(), 8u);
    EXPECT_FALSE(ar.IsBufferEmpty());
    ar.Flush();
    EXPECT_TRUE(ar.IsBufferEmpty());
    // Flush() drops the unread bytes and moves the file back to the first of them, so code that
    // uses the file directly goes on right after the value.
    EXPECT_EQ(file.GetPosition(), 4u);
    ar >> v;
    EXPECT_EQ(v, 2);
    ar.Close();
    // Close() gives back the rest in the same way: two values of four bytes were consumed.
    EXPECT_EQ(file.GetPosition(), 8u);
}

TEST(ArchiveBuffer, CheckAvailableCountsBufferAndFile) {
    BYTE data[10] = {};
    CMemFile file(data, sizeof data, 0);
    CArchive ar(&file, CArchive::load, 16);
    int32_t v = 0;
    ar >> v;
    EXPECT_EQ(ar.GetBytesLeft(), 6u);
    // Three elements of two bytes need exactly the 6 bytes left, so the limit itself is allowed
    // and 7 is the first refusal.
    EXPECT_NO_THROW(ar.CheckAvailable(3, 2));
    EXPECT_EQ(CauseOf([&] { ar.CheckAvailable(7); }), CArchiveException::endOfFile);
    // The product is 2 to the 80th, which wraps to 0 in 64 bits. A plain multiplication would find
    // it available, so the check has to notice the overflow.
    EXPECT_EQ(CauseOf([&] { ar.CheckAvailable(1ull << 40, 1ull << 40); }), CArchiveException::endOfFile);
}

TEST(ArchiveFile, WriteErrorsReachCloseAndNotTheDestructor) {
    BYTE small[8];
    {
        CMemFile file(small, sizeof small, 0);  // fixed: cannot hold 12 bytes
        CArchive ar(&file, CArchive::store);
        // The 12 bytes fit the archive's buffer, so the file with its 8 bytes does not refuse them
        // before Close() writes them out.
        ar << int32_t(1) << int32_t(2) << int32_t(3);
        try {
            ar.Close();
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::genericException);
            // The archive reports a general cause and carries the file's own error along in
            // m_fileError.
            EXPECT_EQ(e.m_fileError.m_cause, CFileException::diskFull);
        }
    }
    {
        CMemFile file(small, sizeof small, 0);
        CArchive ar(&file, CArchive::store);
        // Sixteen bytes for an 8-byte file and no Close(). An exception leaving a destructor would
        // end the program, so the error is dropped here; a caller who needs it has to call
        // Close().
        ar << int64_t(1) << int64_t(2);
    }  // the destructor's flush fails quietly
}

TEST(ArchiveFile, DiskFileRoundTrip) {
    const std::string path = ::testing::TempDir() + "archive_round_trip.dat";
    const std::string big = Pattern(70000);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        CArcCircle circle(8, 0.5);
        ar << int32_t(0) << int32_t(1) << big << &circle << &circle;
        ar.Close();
        // Two int32 make 8; the text has a 7-byte length form because 70000 exceeds 16 bits; the
        // circle has its class form of 16 bytes and 12 of data; the second mention is a 2-byte
        // reference. Together 70045.
        EXPECT_EQ(file.GetLength(), 8u + 7 + 70000 + NewClass("CArcCircle", 1).size() + 12 + 2);
    }
    // The block above has closed the writing file, so the complete data is on disk before the path
    // is opened again.
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.m_strFileName, path);
    int32_t a = -1, b = -1;
    std::string text;
    CArcShape *x = nullptr, *y = nullptr;
    ar >> a >> b >> text >> x >> y;
    // `x` and `y` are one object, so it gets one owner.
    std::unique_ptr<CArcShape> owner(x);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(text, big);
    EXPECT_EQ(static_cast<CArcCircle*>(x)->radius, 0.5);
    EXPECT_EQ(y, x);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    // Consuming everything exactly is no error; it is the next typed read that throws.
    EXPECT_EQ(CauseOf([&] { ar >> a; }), CArchiveException::endOfFile);
    ar.Close();
    CFile::Remove(path.c_str());
}

}  // namespace

#include "demo_data.h"

#include "archive/settings_format.h"
#include "demo_schema.h"

#include "archive/pdf_names.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace zemlo::demo {

namespace {

[[noreturn]] void fail(const QString &message) {
    throw std::runtime_error(message.toStdString());
}

quint64 splitmix64(quint64 x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// xorshift64* with our own range reduction: the standard distributions may differ between
// library versions, and the demo must be the same everywhere for a given seed.
class Rng {
  public:
    Rng(quint32 seed, quint64 stream)
        : state_(splitmix64(splitmix64(seed) ^ (stream * 0xD1B54A32D192ED03ULL))) {
        if (state_ == 0) state_ = 0x2545F4914F6CDD1DULL;
    }
    quint64 next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // 0 .. n-1; n > 0.
    int below(int n) { return int(((next() >> 32) * quint64(n)) >> 32); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }
    const QString &pick(const QStringList &list) { return list[below(int(list.size()))]; }

  private:
    quint64 state_;
};

// Separate streams, so that turning PDFs off or changing the cover drawing leaves the
// entries of a seed unchanged.
enum Stream : quint64 { kLayout = 1, kEntries, kCovers, kForum, kDays, kPdfs, kPageText };

// --- vocabularies and text pieces -----------------------------------------------------------

// Word lists are written as "a|b|c" to keep them compact.
QStringList split(const char *items) {
    return QString::fromUtf8(items).split(u'|');
}

const QStringList &keywords() {
    static const QStringList list = split(
        "Landschap|Portret|Macro|Natuur|Architectuur|Straatfotografie|Zwart-wit|Nachtfotografie|"
        "Sport|Reportage|Dieren|Vogels|Bloemen|Stilleven|Reizen|Mode|Kinderen|Mens en dier|"
        "Foto's van de maand|Lenzen|Flitsen|Studio|Licht|Compositie|Nabewerking|Photoshop|"
        "Lightroom|RAW|Belichting|Scherptediepte|Statief|Filters|Panorama|HDR|Infrarood|Analoog|"
        "Doka|Printen|Kleur|Abstract|Water|Zee en strand|Bos|Stad|Industrie|Herfst|Winter|Lente|"
        "Zomer|Bruiloft|Ruïnes|Concert|Theater|Wedstrijd|Workshop|Techniek|Beeldbespreking|"
        "Tentoonstelling|Fotoboeken|Smartphone");
    return list;
}

const QStringList &authors() {
    static const QStringList list = split(
        "Jan de Vries|Marieke Jansen|Pieter van den Berg|Els Bakker|Kees Visser|Anneke Smit|"
        "Henk Meijer|Ingrid de Boer|Wim Mulder|Sanne de Groot|Joost Bos|Femke Vos|Bart Peters|"
        "Lotte Hendriks|Ruud van Leeuwen|Marloes Dekker|Gert-Jan Brouwer|Ria 't Hart|"
        "Thijs Dijkstra|Noor Smits|Arjen de Graaf|Hanneke van der Meer|Maarten van der Linden|"
        "Eva Kok|Frank Jacobs|Yvonne de Haan|Rob Vermeulen|Chloë de Jong|Dirk Schouten|"
        "Wendy van Beek");
    return list;
}

const QStringList kSubjects =
    split("Techniek|Portfolio|Interview|Workshop|Reisverslag|Test|Column|Nieuws|Boekbespreking|"
          "Beeldbespreking|Lezersfoto's|Wedstrijd|Tips & trucs|Software|Historie|Agenda|Forum");

const QStringList kTopics = split(
    "macrofotografie|het gouden uur|landschappen bij tegenlicht|portretten bij daglicht|"
    "straatfotografie|vogels in vlucht|nachtelijke stadsgezichten|de groothoeklens|het histogram|"
    "zwart-witconversie|panorama's|sterrensporen|de losse flitser|ijs en sneeuw|"
    "lange sluitertijden|bewegingsonscherpte|huisdieren|kinderportretten|architectuur|"
    "industriële gebouwen|mist en nevel|de telelens|beeldcompositie|kleurbeheer|het fotoboek|"
    "analoge camera's|infraroodfotografie|bloemen in de tuin|waterdruppels|concertfotografie|"
    "sportfotografie|luchtfotografie met een drone|de smartphonecamera");

const QStringList kTitleTemplates =
    split("%1 in de praktijk|Aan de slag met %1|Alles over %1|Tien tips voor %1|De kunst van %1|"
          "Beter fotograferen: %1|%1 voor gevorderden|Op pad: %1|Mijn passie: %1|"
          "Veelgemaakte fouten bij %1|Werken met %1|Nieuw licht op %1|%1");

const QStringList kProducts = split(
    "Nikon Z6 II|Canon EOS R6|Sony A7 IV|Fujifilm X-T4|Olympus OM-D E-M1|Sigma 35mm f/1.4 Art|"
    "Tamron 70-200mm f/2.8|Manfrotto 190 statief|Lowepro rugzak|Godox V1 flitser");

const QStringList kColumns = split(
    "Gezien door de zoeker|Scherp gesteld|Buiten het kader|Tegenlicht|Met de neus op de feiten");

const QStringList kSentences = {
    "Een praktische handleiding over %1, met voorbeelden uit de eigen praktijk.",
    "De auteur laat zien hoe je met eenvoudige middelen betere resultaten haalt.",
    "Met veel voorbeeldfoto's en een overzicht van de gebruikte instellingen.",
    "Waar moet je op letten bij %1?",
    "Stap voor stap uitgelegd, van de opname tot de nabewerking.",
    "Ook de keuze van lens en statief komt aan bod.",
    "Een persoonlijk verhaal over twintig jaar %1.",
    "De redactie bekeek de inzendingen en koos de mooiste beelden.",
    "Inclusief een lijst met handige websites en boeken.",
    "Wat gebeurt er eigenlijk in de camera bij %1?",
    "Vijf leden van het forum vertellen over hun favoriete plek.",
    "Licht, compositie en geduld blijken de sleutel.",
    "Met een kritische blik op prijs en kwaliteit.",
    "Het verschil tussen JPEG en RAW wordt helder uitgelegd.",
    "Een beeldverslag van een dag vol verrassingen.",
    "Over de grenzen van de techniek en de vrijheid van de maker.",
    "Tips om ook bij slecht weer mooie foto's te maken.",
    "Een korte bespreking met cijfers voor bouwkwaliteit, gebruiksgemak en beeldkwaliteit.",
    "De winnaars van de vorige ronde worden voorgesteld.",
    "Een blik achter de schermen bij een professionele fotograaf.",
    "Hoe houd je je apparatuur schoon en droog onderweg?",
    "Waarom %1 meer oplevert dan je denkt.",
    "Voor beginners en gevorderden.",
    "Met een opdracht voor de volgende maand.",
    "Een idee voor de volgende excursie: café's, kerken en musea.",
    "Ook de ideeën van lezers over %1 komen aan bod."};

const QStringList kShortNotes =
    split("Vaste rubriek.|Met foto's.|Vervolg van vorige maand.|Kort nieuws.|Zie ook het forum.");

const QStringList kLocations = split(
    "Kinderdijk|Zaanse Schans|Keukenhof|Oostvaardersplassen|Kop van Zuid|Amsterdamse Bos|Veluwe|"
    "Texel|Maasvlakte|Giethoorn|Hoge Veluwe|Scheveningen|Biesbosch|Deventer|Marken");

const QStringList kPhotoAdjectives =
    split("Stille|Gouden|Vroege|Late|Koude|Blauwe|Verloren|Eenzame|Zachte|Heldere");
const QStringList kPhotoNouns =
    split("ochtend|molen|reflectie|horizon|schaduw|lijnen|wolken|brug|boom|haven");

const QStringList kMonths = split(
    "januari|februari|maart|april|mei|juni|juli|augustus|september|oktober|november|december");

struct Member {
    QString name;
    QString nick;
};

const std::vector<Member> &members() {
    static const std::vector<Member> list = [] {
        const QStringList first = split(
            "Johan|Marieke|Pieter|Els|Kees|Anouk|Henk|Ingrid|Wim|Sanne|Joost|Femke|Bart|Lotte|"
            "Ruud|Marloes|Gerrit|Ria|Thijs|Noor");
        const QStringList last =
            split("Kramer|Hoekstra|Willems|Prins|Blom|Huisman|Peeters|Kuipers|Veenstra|Post|Koster|"
                  "Verhoeven|van Wijk|Maas|de Ruiter|Timmermans|Groen|Jonker|Boer|Vink");
        const QStringList prefix =
            split("pixel|flits|lens|sluiter|zoom|focus|diafragma|kiekje|negatief|statief");
        std::vector<Member> out;
        for (int i = 0; i < 40; ++i) {
            // 7 is coprime with 90, so every number (and so every nick) differs.
            out.push_back({first[i % 20] + u' ' + last[(i * 7 + i / 20) % 20],
                           prefix[i % 10] + QString::number(10 + (i * 7) % 90)});
        }
        return out;
    }();
    return list;
}

QString capitalized(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// "&a&b&": distinct items in drawn order.
QString make_list(Rng &rng, const QStringList &vocabulary, int count) {
    QList<int> chosen;
    while (chosen.size() < count) {
        const int i = rng.below(int(vocabulary.size()));
        if (!chosen.contains(i)) chosen.append(i);
    }
    QString out = QStringLiteral("&");
    for (int i : chosen)
        out += vocabulary[i] + u'&';
    return out;
}

// Distinct sentences from the pool, so no description repeats itself.
class Sentences {
  public:
    Sentences(Rng &rng, const QString &topic) : rng_(rng), topic_(topic) {}
    QString next() {
        int i;
        do {
            i = rng_.below(int(kSentences.size()));
        } while (used_.contains(i));
        used_.append(i);
        const QString &s = kSentences[i];
        return s.contains(QLatin1String("%1")) ? s.arg(topic_) : s;
    }

  private:
    Rng &rng_;
    QString topic_;
    QList<int> used_;
};

// Mostly one to three sentences; some broken over lines, some with double spaces, a few long.
QString make_description(Rng &rng, const QString &topic) {
    const int kind = rng.below(100);
    if (kind < 12) return rng.pick(kShortNotes);
    QString separator = QStringLiteral(" ");
    const int style = rng.below(100);
    if (style < 15)
        separator = QStringLiteral("\n");
    else if (style < 22)
        separator = QStringLiteral("  ");
    Sentences sentences(rng, topic);
    QStringList parts;
    if (kind < 15) {
        // Long: 300 characters and more; every sentence is under 100, so it stays below 600.
        if (style < 15) separator = QStringLiteral("\n\n");
        const int target = rng.range(300, 490);
        int length = 0;
        while (length < target) {
            parts.append(sentences.next());
            length += int(parts.last().size() + separator.size());
        }
    } else {
        const int count = rng.range(1, 3);
        for (int i = 0; i < count; ++i)
            parts.append(sentences.next());
    }
    return parts.join(separator);
}

QString make_photo_title(Rng &rng) {
    return rng.pick(kPhotoAdjectives) + u' ' + rng.pick(kPhotoNouns);
}

// --- issues ---------------------------------------------------------------------------------

// An entry as its pages show it.
struct PageEntry {
    int first_page = 0;
    int last_page = 0;
    QString title;
    QString description; // may be empty
};

struct Issue {
    QString id;
    QString name;
    bool special = false;
    int number = 0;
    int year = 0;
    int month = 0; // 0..11
    int entries = 0;
    int first_nr = 0;                    // zemlo_nr of its first entry
    int day_index = -1;                  // shooting day reported in this issue, or -1
    int last_page = 0;                   // filled while writing entries
    std::vector<PageEntry> page_entries; // those within the PDF's pages, when PDFs are written
};

struct ShootingDay {
    int issue = 0;
    QString location;
};

int digits(int n) {
    return int(QString::number(n).size());
}

std::vector<Issue> plan_issues(const DemoOptions &o, Rng &rng) {
    const int total = o.issues + o.specials;
    std::vector<Issue> issues;
    issues.reserve(total);
    // Special j follows regular issue j*N/(K+1): spread over the years, never the newest issue.
    auto add = [&](bool special, int number, int month_index) {
        Issue is;
        is.special = special;
        is.number = number;
        is.name = (special ? QStringLiteral("Special ") : QStringLiteral("Zemlo ")) +
                  QString::number(number);
        is.year = 2009 + month_index / 12;
        is.month = month_index % 12;
        issues.push_back(is);
    };
    int special = 1;
    for (int regular = 0; regular <= o.issues; ++regular) {
        while (special <= o.specials && qint64(special) * o.issues / (o.specials + 1) == regular) {
            add(true, special, std::max(0, regular - 1));
            ++special;
        }
        if (regular < o.issues) add(false, regular + 1, regular);
    }
    // Year and month first for the reader of the raw table; the sequence number settles order.
    const int width = std::max(4, digits(total));
    for (int i = 0; i < total; ++i) {
        Issue &is = issues[i];
        is.id = QStringLiteral("%1-%2-%3")
                    .arg(is.year)
                    .arg(is.month + 1, 2, 10, QChar(u'0'))
                    .arg(i + 1, width, 10, QChar(u'0'));
    }
    if (o.entries == 0) {
        for (Issue &is : issues)
            is.entries = rng.range(15, 35);
    } else {
        // The newest issues get the remainder, so a small total still fills the newest ones.
        const int base = o.entries / total;
        const int extra = o.entries % total;
        for (int i = 0; i < total; ++i)
            issues[i].entries = base + (i >= total - extra ? 1 : 0);
    }
    int nr = 1;
    for (Issue &is : issues) {
        is.first_nr = nr;
        nr += is.entries;
    }
    return issues;
}

std::vector<ShootingDay> plan_days(std::vector<Issue> &issues, int entry_count, Rng &rng) {
    // The report is the issue's second entry, so the issue needs at least two.
    std::vector<int> candidates;
    for (int i = 0; i < int(issues.size()); ++i) {
        if (issues[i].entries >= 2) candidates.push_back(i);
    }
    // About 8 participants per day: 8 days give the 60 rows of a normal demo.
    int count = std::max(8, entry_count / 400);
    count = std::min<int>(count, int(candidates.size()));
    std::vector<ShootingDay> days;
    for (int d = 0; d < count; ++d) {
        const int from = int(qint64(d) * int(candidates.size()) / count);
        const int to = int(qint64(d + 1) * int(candidates.size()) / count);
        const int issue = candidates[from + rng.below(to - from)];
        issues[issue].day_index = d;
        days.push_back({issue, kLocations[(d + rng.below(3)) % kLocations.size()]});
    }
    return days;
}

// --- SQLite ---------------------------------------------------------------------------------

class Database {
  public:
    explicit Database(const QString &path) {
        const QByteArray name = path.toUtf8();
        if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
            sqlite3_close(db_);
            db_ = nullptr;
            fail(QStringLiteral("cannot create %1: %2").arg(path, message));
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void exec(const char *sql) {
        char *error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : "unknown error");
            sqlite3_free(error);
            fail(message);
        }
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
    sqlite3 *handle() const { return db_; }

  private:
    sqlite3 *db_ = nullptr;
};

// One prepared insert, bound by position and run once per row.
class Insert {
  public:
    Insert(Database &db, const char *sql) : db_(db) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail(db.error());
    }
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    Insert &text(int i, const QString &value) {
        const QByteArray bytes = value.toUtf8();
        check(sqlite3_bind_text(stmt_, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Insert &integer(int i, qint64 value) {
        check(sqlite3_bind_int64(stmt_, i, value));
        return *this;
    }
    Insert &blob(int i, const QByteArray &value) {
        check(sqlite3_bind_blob(stmt_, i, value.constData(), int(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Insert &null(int i) {
        check(sqlite3_bind_null(stmt_, i));
        return *this;
    }
    void run() {
        if (sqlite3_step(stmt_) != SQLITE_DONE) fail(db_.error());
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

  private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail(db_.error());
    }
    Database &db_;
    sqlite3_stmt *stmt_ = nullptr;
};

// --- covers ---------------------------------------------------------------------------------

enum class CoverForm { Jpeg, JpegWithHeader, Png };

QFont demo_font(int pixel_size, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

QImage draw_cover(const Issue &is, Rng &rng) {
    QImage image(110, 150, QImage::Format_RGB32);
    const QColor background =
        QColor::fromHsv(rng.below(360), rng.range(120, 230), rng.range(110, 210));
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background.lighter(135));
    p.drawEllipse(QPointF(rng.range(20, 90), rng.range(60, 110)), 34, 34);
    p.setBrush(background.darker(160));
    p.drawRect(0, 0, 110, 30);
    p.drawRect(0, 128, 110, 22);

    p.setPen(Qt::white);
    p.setFont(demo_font(22, true));
    p.drawText(QRect(0, 2, 110, 28), Qt::AlignCenter, QStringLiteral("ZEMLO"));
    p.setFont(demo_font(is.special ? 30 : 40, true));
    p.drawText(QRect(0, 40, 110, 70), Qt::AlignCenter,
               is.special ? QStringLiteral("S%1").arg(is.number) : QString::number(is.number));
    p.setFont(demo_font(11, true));
    p.drawText(QRect(0, 106, 110, 20), Qt::AlignCenter, is.name);
    p.setFont(demo_font(10, false));
    p.drawText(QRect(0, 129, 110, 20), Qt::AlignCenter,
               kMonths[is.month] + u' ' + QString::number(is.year));
    p.end();
    return image;
}

QByteArray encode_cover(const QImage &image, CoverForm form) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool png = form == CoverForm::Png;
    if (!image.save(&buffer, png ? "PNG" : "JPG", png ? -1 : 85))
        fail(QStringLiteral("cannot encode a cover as %1 (image plugin missing?)")
                 .arg(png ? "PNG" : "JPEG"));
    if (form == CoverForm::JpegWithHeader) {
        // 32-bit little-endian length, then the type named by its extension.
        static const char header[] = {3, 0, 0, 0, 'j', 'p', 'g'};
        bytes.prepend(header, sizeof header);
    }
    return bytes;
}

// One PNG and three headed JPEGs among the older issues; the newest stays a plain JPEG.
std::vector<CoverForm> plan_cover_forms(int total, Rng &rng) {
    std::vector<CoverForm> forms(total, CoverForm::Jpeg);
    QList<int> picked;
    const int wanted = std::min(4, total - 1);
    while (picked.size() < wanted) {
        const int i = rng.below(total - 1);
        if (!picked.contains(i)) picked.append(i);
    }
    for (int k = 0; k < picked.size(); ++k)
        forms[picked[k]] = k == 0 ? CoverForm::Png : CoverForm::JpegWithHeader;
    return forms;
}

void remove_file(const QString &path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("cannot replace %1").arg(path));
}

// --- PDFs -----------------------------------------------------------------------------------

constexpr int kMaxPdfPages = 60;

// The words of the filler sentences: everyday Dutch, accented words among them.
const QStringList kFillerWords = split(
    "de|het|een|en|van|in|op|met|voor|over|bij|naar|onder|langs|licht|schaduw|camera|lens|"
    "zoeker|sluiter|beeld|kleur|contrast|avond|ochtend|stad|haven|molen|rivier|straat|plein|"
    "café|museum|reünie|ideeën|één|privé|België|enquête|geïnteresseerd|coördinatie|financiële|"
    "creëren|naïef|cliché|crème|zeeën|rustig|helder|zacht|warm|koel|wolken|regen|zon|wind");

constexpr int kLineChars = 68;  // a text line at 9 points fits the page with room to spare
constexpr int kTitleChars = 48; // a title at 11 points, bold

// Greedy, by characters, so that the lines (and so the text of each page) are known exactly.
QStringList wrapped(const QString &text, int width) {
    QStringList lines;
    QString line;
    for (const QString &word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

QString filler_sentence(Rng &rng) {
    QStringList words;
    const int count = rng.range(6, 11);
    for (int i = 0; i < count; ++i)
        words.append(rng.pick(kFillerWords));
    return capitalized(words.join(u' ')) + u'.';
}

struct PdfLine {
    QString text;
    bool bold = false;
};

// What each page says besides the issue's name and the page number: page 2 welcomes the reader
// (with "fotografie" broken over two lines), every later page holds the title of each entry on
// it, an entry's first page also its description, and a few filler sentences.
std::vector<std::vector<PdfLine>> plan_page_lines(const Issue &is, int pages, Rng &rng) {
    std::vector<std::vector<PdfLine>> out(pages);
    for (int page = 2; page <= pages; ++page) {
        std::vector<PdfLine> &lines = out[page - 1];
        if (page == 2) {
            lines.push_back(
                {QStringLiteral("Welkom bij %1. Dit blad gaat over foto-").arg(is.name)});
            lines.push_back({QStringLiteral("grafie: over licht, over camera's en over de mensen "
                                            "erachter.")});
        }
        bool any = page == 2;
        for (const PageEntry &e : is.page_entries) {
            if (page < e.first_page || page > std::max(e.first_page, e.last_page)) continue;
            any = true;
            for (const QString &l : wrapped(e.title, kTitleChars))
                lines.push_back({l, true});
            if (page == e.first_page)
                for (const QString &l : wrapped(e.description, kLineChars))
                    lines.push_back({l});
        }
        if (!any) lines.push_back({QStringLiteral("Advertentie"), true});
        QStringList filler;
        const int sentences = rng.range(1, 3);
        for (int i = 0; i < sentences; ++i)
            filler.append(filler_sentence(rng));
        for (const QString &l : wrapped(filler.join(u' '), kLineChars))
            lines.push_back({l});
    }
    return out;
}

// Writes the PDF and returns the text of each page as drawn, its lines joined by line feeds.
QStringList write_pdf(const QString &path, const QString &issue_name,
                      const std::vector<std::vector<PdfLine>> &page_lines) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(issue_name);
    writer.setCreator(QStringLiteral("zemlo_demo"));
    QPainter p;
    if (!p.begin(&writer)) fail(QStringLiteral("cannot write %1").arg(path));
    const QRect area = p.viewport();
    // Unhinted: a PDF's glyphs scale anyway, and hinting every size costs most of the writing.
    const auto pdf_font = [](int pixel_size, bool bold) {
        QFont font = demo_font(pixel_size, bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    };
    const QFont text_font = pdf_font(9, false);
    const QFont title_font = pdf_font(11, true);
    const QFont name_font = pdf_font(area.height() / 30, true);
    const QFont number_font = pdf_font(area.height() / 4, true);
    // Above and below the large page number.
    const int bands[2][2] = {{area.height() * 13 / 100, area.height() * 39 / 100},
                             {area.height() * 63 / 100, area.height() * 98 / 100}};
    QStringList texts;
    for (int page = 1; page <= int(page_lines.size()); ++page) {
        if (page > 1) writer.newPage();
        p.setFont(name_font);
        p.drawText(area.adjusted(0, area.height() / 20, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   issue_name);
        QStringList drawn = {issue_name};
        int band = 0;
        int y = bands[0][0];
        for (const PdfLine &line : page_lines[page - 1]) {
            const int height = line.bold ? 15 : 12;
            if (y + height > bands[band][1]) {
                if (band == 1) break; // the page is full
                band = 1;
                y = bands[1][0];
            }
            y += height;
            p.setFont(line.bold ? title_font : text_font);
            p.drawText(QPoint(30, y), line.text);
            drawn.append(line.text);
        }
        p.setFont(number_font);
        p.drawText(area, Qt::AlignCenter, QString::number(page));
        drawn.append(QString::number(page));
        texts.append(drawn.join(u'\n'));
    }
    if (!p.end() || !QFileInfo::exists(path)) fail(QStringLiteral("cannot write %1").arg(path));
    return texts;
}

QStringList write_pdfs(const QString &pdf_folder, const std::vector<Issue> &issues, quint32 seed,
                       QHash<QString, QStringList> &page_texts) {
    if (!QDir().mkpath(pdf_folder)) fail(QStringLiteral("cannot create folder %1").arg(pdf_folder));
    Rng rng(seed, kPdfs);
    Rng text_rng(seed, kPageText);
    // Issue numbers count modulo 1000 in file names, so issues can share a file: decide per file,
    // newest first, and the newest issue of a name supplies its pages.
    QHash<QString, bool> decided;
    for (int i = int(issues.size()) - 1; i >= 0; --i) {
        const Issue &is = issues[i];
        const QString file = pdf_file_name(is.name);
        if (file.isEmpty() || decided.contains(file)) continue;
        const bool newest = i == int(issues.size()) - 1;
        const bool wanted = rng.below(10) != 0 || newest;
        decided.insert(file, wanted);
        if (wanted) {
            const int pages = std::clamp(is.last_page, 1, kMaxPdfPages);
            page_texts.insert(
                file, write_pdf(pdf_folder + file, is.name, plan_page_lines(is, pages, text_rng)));
        } else {
            remove_file(pdf_folder + file); // left by an earlier run; its absence is the point
        }
    }
    QStringList with_pdf;
    for (const Issue &is : issues) {
        if (decided.value(pdf_file_name(is.name))) with_pdf.append(is.name);
    }
    return with_pdf;
}

QString with_slash(QString path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

void check_options(const DemoOptions &o) {
    if (o.issues < 1 || o.issues > kMaxIssues)
        fail(QStringLiteral("issues must be 1 to %1, not %2").arg(kMaxIssues).arg(o.issues));
    if (o.specials < 0 || o.specials > kMaxSpecials)
        fail(QStringLiteral("specials must be 0 to %1, not %2").arg(kMaxSpecials).arg(o.specials));
    if (o.entries < 0 || o.entries > kMaxEntries)
        fail(QStringLiteral("entries must be 0 to %1, not %2").arg(kMaxEntries).arg(o.entries));
}

} // namespace

QStringList keyword_vocabulary() {
    return keywords();
}
QStringList author_vocabulary() {
    return authors();
}

DemoResult write_demo(const QString &folder, const DemoOptions &options) {
    check_options(options);
    const QString root = with_slash(QFileInfo(folder).absoluteFilePath());
    DemoResult result;
    result.database_path = root + QStringLiteral("zemlo_db/zemlo_db.db");
    result.pdf_folder = root + QStringLiteral("pdf/");
    for (const char *sub : {"zemlo_db", "par"}) {
        if (!QDir().mkpath(root + QLatin1String(sub)))
            fail(QStringLiteral("cannot create folder %1%2").arg(root, QLatin1String(sub)));
    }

    Rng layout(options.seed, kLayout);
    std::vector<Issue> issues = plan_issues(options, layout);
    result.issue_count = int(issues.size());
    for (const Issue &is : issues)
        result.entry_count += is.entries;
    const std::vector<ShootingDay> days = plan_days(issues, result.entry_count, layout);

    // Built under a temporary name, so a failed run never leaves a half-written database behind
    // the real name.
    const QString building = result.database_path + QStringLiteral(".building");
    remove_file(building);
    {
        Database db(building);
        db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
        db.exec("BEGIN");
        db.exec(kSchema);

        Insert tag(db, "INSERT INTO zemlo_tag (zemlo_tag) VALUES (?)");
        for (const QString &k : keywords())
            tag.text(1, k).run();
        Insert author(db, "INSERT INTO zemlo_auteur (zemlo_auteur) VALUES (?)");
        for (const QString &a : authors())
            author.text(1, a).run();

        Rng cover_rng(options.seed, kCovers);
        const std::vector<CoverForm> forms = plan_cover_forms(int(issues.size()), cover_rng);
        Insert cover(db, "INSERT INTO zemlo_cover (zemlo_id, zemlo_cover, zemlo_naam) "
                         "VALUES (?, ?, ?)");
        for (size_t i = 0; i < issues.size(); ++i) {
            const Issue &is = issues[i];
            cover.text(1, is.id).blob(2, encode_cover(draw_cover(is, cover_rng), forms[i]));
            cover.text(3, is.name).run();
        }

        Rng rng(options.seed, kEntries);
        Insert entry(db, "INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, "
                         "zemlo_tot, zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (Issue &is : issues) {
            int page = 3; // after the cover and its inside
            for (int k = 0; k < is.entries; ++k) {
                const QString topic = rng.pick(kTopics);
                QString subject;
                QString title;
                int length = 1;
                if (k == 0 && is.entries > 1) {
                    subject = QStringLiteral("Redactioneel");
                    title = QStringLiteral("Voorwoord");
                } else if (k == 1 && is.day_index >= 0) {
                    subject = QStringLiteral("Shooting Day");
                    title = QStringLiteral("Shooting Day ") + days[is.day_index].location;
                    length = rng.range(2, 4);
                } else {
                    subject = rng.pick(kSubjects);
                    if (subject == QLatin1String("Interview"))
                        title = QStringLiteral("In gesprek met ") + rng.pick(authors());
                    else if (subject == QLatin1String("Test"))
                        title = QStringLiteral("Getest: ") + rng.pick(kProducts);
                    else if (subject == QLatin1String("Column"))
                        title = rng.pick(kColumns);
                    else if (subject == QLatin1String("Agenda"))
                        title = QStringLiteral("Agenda %1 %2").arg(kMonths[is.month]).arg(is.year);
                    else if (subject == QLatin1String("Wedstrijd"))
                        title = QStringLiteral("Fotowedstrijd: ") + rng.pick(keywords());
                    else
                        title = capitalized(rng.pick(kTitleTemplates).arg(topic));
                    const int size = rng.below(100);
                    length = size < 55 ? 1 : size < 85 ? rng.range(2, 3) : rng.range(4, 8);
                }
                entry.text(1, is.id).text(2, is.name).integer(3, is.first_nr + k);
                entry.integer(4, page);
                if (length > 1)
                    entry.integer(5, page + length - 1);
                else if (rng.percent(2))
                    entry.null(5);
                else
                    entry.integer(5, 0);
                entry.text(6, subject).text(7, title);
                QString description;
                if (rng.percent(1)) {
                    entry.null(8);
                } else {
                    description = make_description(rng, topic);
                    entry.text(8, description);
                }
                if (rng.percent(1))
                    entry.null(9);
                else
                    entry.text(9, make_list(rng, keywords(), rng.range(1, 4)));
                const int writers = rng.below(100);
                entry.text(10, make_list(rng, authors(), writers < 80 ? 1 : writers < 97 ? 2 : 3));
                entry.run();
                is.last_page = page + length - 1;
                if (options.pdfs && page <= kMaxPdfPages)
                    is.page_entries.push_back({page, is.last_page, title, description});
                page += length + (rng.percent(15) ? 1 : 0); // now and then an advertisement
            }
        }

        const std::vector<Member> &people = members();
        auto member = [&](Rng &r) -> const Member & { return people[r.below(int(people.size()))]; };

        Rng forum_rng(options.seed, kForum);
        Insert forum(db, "INSERT INTO zemlo_forum (zemlo_nr, zemlo_persoon, zemlo_nick) "
                         "VALUES (?, ?, ?)");
        const int mentions = std::max(80, result.entry_count / 40);
        // One mention of an entry that does not exist, as in a database edited by hand.
        const int orphan_at = forum_rng.below(mentions + 1);
        for (int i = 0; i <= mentions; ++i) {
            const int nr = i == orphan_at ? result.entry_count + 1000
                                          : 1 + forum_rng.below(result.entry_count);
            const Member &m = member(forum_rng);
            forum.integer(1, nr).text(2, m.name).text(3, m.nick).run();
        }

        Rng day_rng(options.seed, kDays);
        Insert day(db, "INSERT INTO zemlo_day (zemlo_nr, zemlo_sd, zemlo_day_titel, "
                       "zemlo_day_persoon, zemlo_day_nick) VALUES (?, ?, ?, ?, ?)");
        for (const ShootingDay &d : days) {
            const Issue &is = issues[d.issue];
            // Held a month or so before the issue that reports it.
            const int month = (is.month + 11) % 12;
            const int year = is.month == 0 ? is.year - 1 : is.year;
            const QString when = QStringLiteral("%1, %2 %3 %4")
                                     .arg(d.location)
                                     .arg(day_rng.range(1, 28))
                                     .arg(kMonths[month])
                                     .arg(year);
            const int participants = day_rng.range(6, 10);
            QList<int> taken;
            while (taken.size() < participants) {
                const int m = day_rng.below(int(people.size()));
                if (!taken.contains(m)) taken.append(m);
            }
            for (int m : taken) {
                day.integer(1, is.first_nr + 1).text(2, when).text(3, make_photo_title(day_rng));
                day.text(4, people[m].name).text(5, people[m].nick).run();
            }
        }
        db.exec("COMMIT");
    }
    remove_file(result.database_path);
    if (!QFile::rename(building, result.database_path))
        fail(QStringLiteral("cannot replace %1").arg(result.database_path));

    if (options.pdfs)
        result.issues_with_pdf =
            write_pdfs(result.pdf_folder, issues, options.seed, result.page_texts);
    return result;
}

void write_setup_file(const QString &settings_folder, const QString &program_name,
                      const QString &pdf_folder, bool replace) {
    if (!QDir().mkpath(settings_folder))
        fail(QStringLiteral("cannot create folder %1").arg(settings_folder));
    const QString folder = with_slash(QDir::cleanPath(QFileInfo(pdf_folder).absoluteFilePath()));
    // The program reads at most 250 characters of the folder line.
    if (folder.size() > 250)
        fail(QStringLiteral("PDF folder path longer than 250 characters: %1").arg(folder));
    const QString path = with_slash(settings_folder) + program_name + kSetupFileEnding;
    if (!replace && QFileInfo::exists(path))
        fail(QStringLiteral("setup file %1 exists; it is kept (--replace-settings replaces it)")
                 .arg(path));
    SetupValues values;
    values.folder = QDir::toNativeSeparators(folder);
    try {
        write_settings_file(path, setup_file_lines(values));
    } catch (const SettingsError &error) {
        fail(QString::fromUtf8(error.what()));
    }
}

} // namespace zemlo::demo

/*
 * Builds a reproducible sample archive from one seed: a SQLite database of magazine issues,
 * covers, entries, forum mentions and shooting days, and on request a PDF per issue with the text
 * of its pages. write_demo plans the issues first, then the shooting days, then writes rows while
 * noting page ranges in the same Issue objects, and the PDF step lays out its pages from those
 * notes, so this order matters. Random choices come from numbered Rng streams derived from the
 * seed, which keeps one part's draws from shifting another's. PDF files are written by a few
 * threads that share the generated photos and the plan read-only. Errors travel as exceptions
 * raised through fail(). A separate function writes the settings file that points a program at the
 * PDF folder.
 */
#include "demo_data.h"

#include "archive/settings_format.h"
#include "demo_schema.h"

#include "archive/pdf_names.h"

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QRawFont>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zemlo::demo {

namespace {

// The message is stored as UTF-8, so code that catches it has to decode what() with
// QString::fromUtf8, as write_jobs does, or accented paths come out garbled.
[[noreturn]] void fail(const QString &message) {
    throw std::runtime_error(message.toStdString());
}

// Scrambles all 64 bits, so that neighbouring inputs such as seeds 1 and 2 give unrelated results.
// The arithmetic is unsigned and wraps on overflow by design.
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
    // The seed is mixed before the stream number is folded in, and the result is mixed again.
    // Streams 1 and 2 of one seed therefore start at unrelated states instead of running as
    // shifted copies of each other.
    Rng(quint32 seed, quint64 stream)
        : state_(splitmix64(splitmix64(seed) ^ (stream * 0xD1B54A32D192ED03ULL))) {
        // Zero is the one state the shifts below can't leave: from there next() would return 0 for
        // good. Any nonzero constant would do here, but changing it could change the output for a
        // seed that hits it.
        if (state_ == 0) state_ = 0x2545F4914F6CDD1DULL;
    }
    // The three shift steps advance the state and the multiplication shapes just the returned
    // value. below() uses the upper 32 bits of that value.
    quint64 next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // 0 .. n-1; n > 0.
    int below(int n) { return int(((next() >> 32) * quint64(n)) >> 32); }
    // Both ends are included: range(2, 4) is 2 + below(3), so 2, 3 or 4. hi must not be less than
    // lo, as below() needs a positive count.
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    // percent(15) is true for the draws 0 to 14 out of 0 to 99. It uses up one draw whatever the
    // outcome.
    bool percent(int p) { return below(100) < p; }
    // Returns a reference into the list, so the list has to outlive the result, and it must not be
    // empty. The callers pass lists that live as long as the program.
    const QString &pick(const QStringList &list) { return list[below(int(list.size()))]; }

  private:
    // Not zero after construction, and the shift steps map a nonzero state to a nonzero one.
    quint64 state_;
};

// Separate streams, so that turning PDFs off or changing the cover drawing leaves the
// entries of a seed unchanged.
enum Stream : quint64 { kLayout = 1, kEntries, kCovers, kForum, kDays, kPdfs, kPageText, kPhotos };

// --- vocabularies and text pieces -----------------------------------------------------------

// Word lists are written as "a|b|c" to keep them compact.
QStringList split(const char *items) {
    // Empty parts are kept, so a doubled or trailing bar in a word list would add an empty word
    // that pick() can return.
    return QString::fromUtf8(items).split(u'|');
}

// Built on the first call and kept. The order counts: make_list draws positions, so moving, adding
// or removing a word changes the rows a given seed produces.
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

// Serves both the author table and the draws for entries, so an entry can't name an author the
// table lacks. As with the keywords, a change in order changes the output of a seed.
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

// write_demo compares the drawn subject with Interview, Test, Column, Agenda and Wedstrijd to
// choose a form of title. Respelling one of these here without changing the comparison would
// silently give it a general title.
const QStringList kSubjects =
    split("Techniek|Portfolio|Interview|Workshop|Reisverslag|Test|Column|Nieuws|Boekbespreking|"
          "Beeldbespreking|Lezersfoto's|Wedstrijd|Tips & trucs|Software|Historie|Agenda|Forum");

// Written as they read in the middle of a sentence, because they replace %1 in titles and
// descriptions alike. capitalized() repairs the case where a title begins with the topic.
const QStringList kTopics = split(
    "macrofotografie|het gouden uur|landschappen bij tegenlicht|portretten bij daglicht|"
    "straatfotografie|vogels in vlucht|nachtelijke stadsgezichten|de groothoeklens|het histogram|"
    "zwart-witconversie|panorama's|sterrensporen|de losse flitser|ijs en sneeuw|"
    "lange sluitertijden|bewegingsonscherpte|huisdieren|kinderportretten|architectuur|"
    "industriële gebouwen|mist en nevel|de telelens|beeldcompositie|kleurbeheer|het fotoboek|"
    "analoge camera's|infraroodfotografie|bloemen in de tuin|waterdruppels|concertfotografie|"
    "sportfotografie|luchtfotografie met een drone|de smartphonecamera");

// Each template holds one %1. Where it comes first, as in the bare "%1", the title starts with the
// topic's own first letter, which is why the result goes through capitalized().
const QStringList kTitleTemplates =
    split("%1 in de praktijk|Aan de slag met %1|Alles over %1|Tien tips voor %1|De kunst van %1|"
          "Beter fotograferen: %1|%1 voor gevorderden|Op pad: %1|Mijn passie: %1|"
          "Veelgemaakte fouten bij %1|Werken met %1|Nieuw licht op %1|%1");

const QStringList kProducts = split(
    "Nikon Z6 II|Canon EOS R6|Sony A7 IV|Fujifilm X-T4|Olympus OM-D E-M1|Sigma 35mm f/1.4 Art|"
    "Tamron 70-200mm f/2.8|Manfrotto 190 statief|Lowepro rugzak|Godox V1 flitser");

const QStringList kColumns = split(
    "Gezien door de zoeker|Scherp gesteld|Buiten het kader|Tegenlicht|Met de neus op de feiten");

// The pool must stay larger than the number of sentences one description can use, since
// Sentences::next() searches for an unused one without giving up. The long form stops once it has
// reached at most 490 characters, well before these 26 run out.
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

// Used alone as a whole description, for about 12 entries in 100.
const QStringList kShortNotes =
    split("Vaste rubriek.|Met foto's.|Vervolg van vorige maand.|Kort nieuws.|Zie ook het forum.");

// plan_days steps through this list with a small random shift and wraps at its end, so places
// return once there are more days than names.
const QStringList kLocations = split(
    "Kinderdijk|Zaanse Schans|Keukenhof|Oostvaardersplassen|Kop van Zuid|Amsterdamse Bos|Veluwe|"
    "Texel|Maasvlakte|Giethoorn|Hoge Veluwe|Scheveningen|Biesbosch|Deventer|Marken");

const QStringList kPhotoAdjectives =
    split("Stille|Gouden|Vroege|Late|Koude|Blauwe|Verloren|Eenzame|Zachte|Heldere");
const QStringList kPhotoNouns =
    split("ochtend|molen|reflectie|horizon|schaduw|lijnen|wolken|brug|boom|haven");

// Indexed by Issue::month, which counts from 0, so the twelve names must stay in calendar order.
const QStringList kMonths = split(
    "januari|februari|maart|april|mei|juni|juli|augustus|september|oktober|november|december");

struct Member {
    QString name;
    QString nick;
};

// A fixed set of forty people, the same for every seed. Forum mentions and shooting days draw from
// it, so a name and its nick belong together throughout the database.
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
        // The first names repeat after 20, and i / 20 then shifts the surname: entry 0 takes
        // surname 0, entry 20 takes (140 + 1) % 20 = 1, so full names differ as well. For the
        // nick, i = 13 gives 10 + 91 % 90 = 11.
        for (int i = 0; i < 40; ++i) {
            // 7 is coprime with 90, so every number (and so every nick) differs.
            out.push_back({first[i % 20] + u' ' + last[(i * 7 + i / 20) % 20],
                           prefix[i % 10] + QString::number(10 + (i * 7) % 90)});
        }
        return out;
    }();
    return list;
}

// The empty case is tested because indexing the first character of an empty string is not allowed.
QString capitalized(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// "&a&b&": distinct items in drawn order.
QString make_list(Rng &rng, const QStringList &vocabulary, int count) {
    QList<int> chosen;
    // Repeats are drawn again, so this ends only if count is at most the size of the vocabulary.
    // The callers ask for up to 4 keywords or 3 authors. The linear search is fine for such short
    // lists.
    while (chosen.size() < count) {
        const int i = rng.below(int(vocabulary.size()));
        if (!chosen.contains(i)) chosen.append(i);
    }
    // The leading mark gives the first item a mark on both sides like the others: Bos and Stad
    // become "&Bos&Stad&". A search for "&Bos&" then finds the whole item and not a longer word
    // that starts the same way.
    QString out = QStringLiteral("&");
    for (int i : chosen)
        out += vocabulary[i] + u'&';
    return out;
}

// Distinct sentences from the pool, so no description repeats itself.
class Sentences {
  public:
    // Keeps a reference to the caller's generator, so its draws advance the caller's stream, and
    // the object must not outlive that generator.
    Sentences(Rng &rng, const QString &topic) : rng_(rng), topic_(topic) {}
    // Draws positions until it meets an unused one, which means a call can take more than one
    // random number. Once the whole pool is used up it would loop forever.
    QString next() {
        int i;
        do {
            i = rng_.below(int(kSentences.size()));
        } while (used_.contains(i));
        used_.append(i);
        const QString &s = kSentences[i];
        // arg() on a string without a place marker returns it unchanged but logs a warning, hence
        // the test first.
        return s.contains(QLatin1String("%1")) ? s.arg(topic_) : s;
    }

  private:
    Rng &rng_;
    QString topic_;
    // Positions in kSentences already handed out by this object; a new description starts with a
    // new object and an empty list.
    QList<int> used_;
};

// Mostly one to three sentences; some broken over lines, some with double spaces, a few long.
QString make_description(Rng &rng, const QString &topic) {
    // One draw sets the length: 0 to 11 is a short note, 12 to 14 the long form, and the other 85
    // values give one to three sentences.
    const int kind = rng.below(100);
    if (kind < 12) return rng.pick(kShortNotes);
    QString separator = QStringLiteral(" ");
    // A second draw sets the separator: 0 to 14 a line feed, 15 to 21 two blanks, the rest one
    // blank. Short notes have returned by now, so they don't use this draw.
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
        // The sentence that reaches the target is kept whole. With a target of 490 and 489
        // characters so far one more is added, which the limit of 100 per sentence keeps under
        // 600.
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

// Ten adjectives and ten nouns give 100 titles, and nothing prevents a title from coming up twice.
QString make_photo_title(Rng &rng) {
    return rng.pick(kPhotoAdjectives) + u' ' + rng.pick(kPhotoNouns);
}

// --- issues ---------------------------------------------------------------------------------

// An entry as its pages show it.
struct PageEntry {
    int first_page = 0;
    // Inclusive, and possibly beyond the PDF's last page, because an entry is noted when its first
    // page falls within the limit.
    int last_page = 0;
    QString title;
    QString description; // may be empty
};

// plan_issues creates these, plan_days sets day_index, and write_demo fills last_page and
// page_entries while writing rows. PDF jobs keep pointers to them, so their vector must not change
// size while the jobs run.
struct Issue {
    QString id;
    QString name;
    bool special = false;
    int number = 0;
    int year = 0;
    int month = 0; // 0..11
    // Can be 0 when the requested total is smaller than the number of issues. Such an issue still
    // gets a cover.
    int entries = 0;
    int first_nr = 0;                    // zemlo_nr of its first entry
    int day_index = -1;                  // shooting day reported in this issue, or -1
    int last_page = 0;                   // filled while writing entries
    std::vector<PageEntry> page_entries; // those within the PDF's pages, when PDFs are written
};

struct ShootingDay {
    // Position in the vector of issues, the counterpart of Issue::day_index.
    int issue = 0;
    QString location;
};

int digits(int n) {
    return int(QString::number(n).size());
}

// Returns the issues in order of appearance, specials mixed in, with ids, entry counts and entry
// numbers assigned. The last element is the newest issue, which the cover and PDF steps rely on.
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
        // Month index 0 is January 2009. Index 25 gives 2009 + 2 = 2011 and month 1, February.
        is.year = 2009 + month_index / 12;
        is.month = month_index % 12;
        issues.push_back(is);
    };
    int special = 1;
    for (int regular = 0; regular <= o.issues; ++regular) {
        // With 12 issues and 2 specials the positions are 1 * 12 / 3 = 4 and 2 * 12 / 3 = 8, so
        // the first special goes in after the fourth regular issue. A loop and not a single test,
        // because with many specials and few issues several share a position. The product is 64
        // bits wide so that it can't overflow.
        while (special <= o.specials && qint64(special) * o.issues / (o.specials + 1) == regular) {
            // A special takes the month of the regular issue just before it. At position 0 there
            // is none, so the index is held at 0.
            add(true, special, std::max(0, regular - 1));
            ++special;
        }
        if (regular < o.issues) add(false, regular + 1, regular);
    }
    // Year and month first for the reader of the raw table; the sequence number settles order.
    const int width = std::max(4, digits(total));
    // The fifth element, dated April 2009, gets "2009-04-0005". The padding to a fixed width makes
    // the ids sort as text in the same order as the vector.
    for (int i = 0; i < total; ++i) {
        Issue &is = issues[i];
        is.id = QStringLiteral("%1-%2-%3")
                    .arg(is.year)
                    .arg(is.month + 1, 2, 10, QChar(u'0'))
                    .arg(i + 1, width, 10, QChar(u'0'));
    }
    // Zero means that the caller leaves the amount open, and each issue then draws 15 to 35
    // entries. With a given total no random number is used here, so the shooting days that follow
    // see a different part of the stream.
    if (o.entries == 0) {
        for (Issue &is : issues)
            is.entries = rng.range(15, 35);
    } else {
        // The newest issues get the remainder, so a small total still fills the newest ones.
        const int base = o.entries / total;
        // Example: 25 entries over 14 issues give base 1 and extra 11, so the first 3 issues get
        // one entry and the last 11 get two, 3 + 22 = 25.
        const int extra = o.entries % total;
        for (int i = 0; i < total; ++i)
            issues[i].entries = base + (i >= total - extra ? 1 : 0);
    }
    // Numbers run on from 1 without gaps over the whole archive. Entry k of an issue is first_nr +
    // k, and the forum rows count on every number from 1 to the total being in use.
    int nr = 1;
    for (Issue &is : issues) {
        is.first_nr = nr;
        nr += is.entries;
    }
    return issues;
}

// Besides returning the days it writes day_index into the chosen issues. The index is the day's
// position in the returned vector, so that vector must keep its order.
std::vector<ShootingDay> plan_days(std::vector<Issue> &issues, int entry_count, Rng &rng) {
    // The report is the issue's second entry, so the issue needs at least two.
    std::vector<int> candidates;
    for (int i = 0; i < int(issues.size()); ++i) {
        if (issues[i].entries >= 2) candidates.push_back(i);
    }
    // About 8 participants per day: 8 days give the 60 rows of a normal demo.
    int count = std::max(8, entry_count / 400);
    // No more days than issues that can report one. With no candidates the count is 0 and the loop
    // below, with its divisions by count, doesn't run.
    count = std::min<int>(count, int(candidates.size()));
    std::vector<ShootingDay> days;
    for (int d = 0; d < count; ++d) {
        // The candidates are cut into count consecutive slices and one is drawn from each. With 10
        // candidates and 8 days, day 3 has from = 30 / 8 = 3 and to = 40 / 8 = 5, so candidate 3
        // or 4. As count is at most the number of candidates no slice is empty, and no issue gets
        // two days.
        const int from = int(qint64(d) * int(candidates.size()) / count);
        const int to = int(qint64(d + 1) * int(candidates.size()) / count);
        const int issue = candidates[from + rng.below(to - from)];
        issues[issue].day_index = d;
        // Day 4 draws place 4, 5 or 6. The order varies a little per seed, and two days near each
        // other can land on the same place.
        days.push_back({issue, kLocations[(d + rng.below(3)) % kLocations.size()]});
    }
    return days;
}

// --- SQLite ---------------------------------------------------------------------------------

class Database {
  public:
    // Opens the file or creates it. SQLite expects the name in UTF-8 on every platform.
    explicit Database(const QString &path) {
        const QByteArray name = path.toUtf8();
        if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            // A failed open usually still gives a handle, which carries the message. The message
            // has to be copied before the handle is closed, and closing is done here because the
            // destructor doesn't run when a constructor throws.
            const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
            sqlite3_close(db_);
            db_ = nullptr;
            fail(QStringLiteral("cannot create %1: %2").arg(path, message));
        }
    }
    // SQLite refuses to close while prepared statements are open, so Insert objects must be
    // destroyed first. Declaring them after the Database in the same block sees to that.
    ~Database() { sqlite3_close(db_); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Accepts several statements in one string and stops at the first that fails. Meant for SQL
    // without values; rows go through Insert.
    void exec(const char *sql) {
        char *error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : "unknown error");
            // The text was allocated by SQLite and has to be released with its own function,
            // before fail() leaves this method.
            sqlite3_free(error);
            fail(message);
        }
    }
    // Describes the most recent SQLite call on this connection, so it must be read before making
    // another.
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
    sqlite3 *handle() const { return db_; }

  private:
    sqlite3 *db_ = nullptr;
};

// One prepared insert, bound by position and run once per row.
class Insert {
  public:
    // The tables named in the SQL must exist by now, since preparing checks them. That is why the
    // schema is executed before the first Insert is made.
    Insert(Database &db, const char *sql) : db_(db) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail(db.error());
    }
    // Has to run while the connection is still open.
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    // Parameters count from 1. The length given is in bytes and not in characters, and
    // SQLITE_TRANSIENT makes SQLite take its own copy, because the converted bytes are gone when
    // this method returns. The returned reference allows chained calls.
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
    // Gives the column an SQL NULL, which is a different value from the empty text or the 0 that
    // other rows hold.
    Insert &null(int i) {
        check(sqlite3_bind_null(stmt_, i));
        return *this;
    }
    // An insert yields no rows, so SQLITE_DONE is the one good result. The statement must be reset
    // before new values can be bound, and clearing the bindings keeps a value of this row from
    // slipping into the next if a column is left out.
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

// The size is given in pixels, so the cover looks the same whatever resolution the screen or image
// reports.
QFont demo_font(int pixel_size, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

// Takes five random numbers per cover, for regular issues and specials alike. Drawing more or
// fewer would change the colours of the covers after it, though not the entries, which have their
// own stream.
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

    // The lettering comes after the circle and the two dark bands, since later painting covers
    // earlier.
    p.setPen(Qt::white);
    p.setFont(demo_font(22, true));
    p.drawText(QRect(0, 2, 110, 28), Qt::AlignCenter, QStringLiteral("ZEMLO"));
    // "S12" is a letter longer than "12", so specials get a smaller size to fit the same box.
    p.setFont(demo_font(is.special ? 30 : 40, true));
    p.drawText(QRect(0, 40, 110, 70), Qt::AlignCenter,
               is.special ? QStringLiteral("S%1").arg(is.number) : QString::number(is.number));
    p.setFont(demo_font(11, true));
    p.drawText(QRect(0, 106, 110, 20), Qt::AlignCenter, is.name);
    p.setFont(demo_font(10, false));
    p.drawText(QRect(0, 129, 110, 20), Qt::AlignCenter,
               kMonths[is.month] + u' ' + QString::number(is.year));
    // Painting has to be finished before the image is handed on; a painter still active on it
    // would tie up the pixel data.
    p.end();
    return image;
}

QByteArray encode_cover(const QImage &image, CoverForm form) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool png = form == CoverForm::Png;
    // JPEG is saved at quality 85, while -1 leaves PNG at its default. Saving fails when Qt has no
    // plugin for the format, which stops the run instead of storing an empty cover.
    if (!image.save(&buffer, png ? "PNG" : "JPG", png ? -1 : 85))
        fail(QStringLiteral("cannot encode a cover as %1 (image plugin missing?)")
                 .arg(png ? "PNG" : "JPEG"));
    if (form == CoverForm::JpegWithHeader) {
        // 32-bit little-endian length, then the type named by its extension.
        static const char header[] = {3, 0, 0, 0, 'j', 'p', 'g'};
        // The size is given because the array is not a zero-terminated string: exactly seven bytes
        // go in front, four for the length 3 and three for "jpg".
        bytes.prepend(header, sizeof header);
    }
    return bytes;
}

// One PNG and three headed JPEGs among the older issues; the newest stays a plain JPEG.
std::vector<CoverForm> plan_cover_forms(int total, Rng &rng) {
    std::vector<CoverForm> forms(total, CoverForm::Jpeg);
    QList<int> picked;
    // The last index is left out of the draw. A single issue gives wanted = 0, so the loop is
    // skipped and below() isn't called with 0.
    const int wanted = std::min(4, total - 1);
    while (picked.size() < wanted) {
        const int i = rng.below(total - 1);
        if (!picked.contains(i)) picked.append(i);
    }
    // The first position drawn becomes the PNG and the others get the header. With three issues
    // two are drawn, so there is one of each.
    for (int k = 0; k < picked.size(); ++k)
        forms[picked[k]] = k == 0 ? CoverForm::Png : CoverForm::JpegWithHeader;
    return forms;
}

// A file that isn't there is fine. One that exists and can't be removed, for instance because
// another program holds it open, ends the run.
void remove_file(const QString &path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("cannot replace %1").arg(path));
}

// --- PDFs -----------------------------------------------------------------------------------

// The running text of the articles: whole Dutch sentences, accented words among them. Every word
// keeps one form on all the demo's pages (never "beeld" beside "beelden"), because a search finds
// all forms of a word and the demo promises the pages each word is written on.
const QStringList kFillerSentences = {
    "Wie vroeg opstaat, ziet het landschap veranderen in de eerste zon van de dag.",
    "Een statief geeft rust, en rust geeft ruimte om na te denken over de compositie.",
    "In het café naast het museum bespraken we de ideeën voor de volgende excursie.",
    "De reünie van de werkgroep bracht oude bekenden en nieuwkomers samen.",
    "Een reis door België leverde opvallend veel motieven op: kerken, markten en kanalen.",
    "Kies één lens voor een hele dag en ontdek wat dat met je blik doet.",
    "Het histogram vertelt meer over de belichting dan het schermpje achterop de camera.",
    "Tegenlicht is lastig, maar het geeft een gloed om haren en bladeren.",
    "Met een trage sluiter wordt een drukke straat een stille stroom van lichtsporen.",
    "Wie geïnteresseerd is in de techniek, vindt achterin een overzicht van alle instellingen.",
    "Zonder goede coördinatie loopt een groepsuitje met twintig deelnemers snel uit de hand.",
    "De financiële kant valt soms tegen: vergeet de accu's en de geheugenkaartjes niet.",
    "Probeer zelf een sfeer te creëren met een lamp, een kaars of een raam op het noorden.",
    "Het is geen cliché: de beste camera is de camera die je bij je hebt.",
    "Een naïeve blik kan soms meer opleveren dan veel ervaring.",
    "Bij de crème de la crème is geduld het belangrijkste gereedschap.",
    "Tussen de zeeën van bloembollen in de Bollenstreek lopen smalle fietspaden.",
    "Een privé rondleiding door het atelier bleef de groep nog weken bij.",
    "De enquête onder de lezers leverde honderden reacties op.",
    "Zet de camera op handmatig en neem de tijd voor elke opname.",
    "Mist maakt van elke boom een silhouet en van elke weg een raadsel.",
    "Met een polarisatiefilter wordt de lucht donkerder en verdwijnt de glans van het water.",
    "Het gouden uur duurt korter dan je denkt, dus wees op tijd op je plek.",
    "Een kleine lichtbak en wat wit karton zijn genoeg voor een eenvoudige opstelling thuis.",
    "Bij het afdrukken telt het papier: mat en glanzend geven een totaal andere indruk.",
    "In de winter staat de zon laag, en dat geeft ook midden op de dag lange schaduwen.",
    "Vogels benader je het dichtst vanuit een schuilhut, vroeg in de ochtend.",
    "Wie scherp wil stellen op een oog, kiest één meetpunt en een open diafragma.",
    "Na afloop werd er nagepraat bij koffie met appeltaart.",
    "De jury zocht originaliteit, vakmanschap en een verhaal dat blijft hangen.",
    "Een goede foto begint met kijken, ruim voordat je de ontspanknop indrukt.",
    "Regen op de ruit geeft een zachte waas die ieder gezicht iets mysterieus meegeeft.",
    "Kleur trekt de aandacht, maar zwart en wit tonen de vorm.",
    "Neem altijd een reservekaart mee, en een doekje voor de lens.",
    "De volgende bijeenkomst is in het voorjaar; het programma staat op het forum.",
    "Macro vraagt om geduld: één windvlaag en alles beweegt.",
    "Naast het onderwerp telt ook wat er achter gebeurt.",
    "Een wandeling over de kade bij valavond levert altijd iets bijzonders op.",
};

// Intermediate headings of the articles.
const QStringList kSubheads =
    split("Het juiste moment|Voorbereiding|Aan de slag|Tot slot|Waar en wanneer|Onderweg|"
          "Een tweede blik|Wat je nodig hebt|Achter de schermen");

// A generated picture and what it shows, which its captions say.
enum class Scene { Hills, Flower, City };
// The scene travels with the picture because make_photo picks it at random, and the caption must
// later match what was drawn.
struct Photo {
    QImage image;
    Scene scene;
};

// Each caption must suit any picture of its scene, as place_photo combines them freely. The
// references stay valid because the lists are static.
const QStringList &captions(Scene scene) {
    static const QStringList hills = split("Avondlicht boven de heuvels|Ochtendmist in het dal|"
                                           "Heuvels in de schemering|Zonsondergang in de Ardennen");
    static const QStringList flower = split("Klaproos in tegenlicht|Zomeravond in de tuin|Lichtjes "
                                            "achter een klaproos|Dauw in de ochtend");
    static const QStringList city = split("Stadslichten na de regen|Kade in het blauwe uur|"
                                          "Skyline in de schemering|Kantoren aan het water");
    return scene == Scene::Hills ? hills : scene == Scene::Flower ? flower : city;
}

// The names under the photos and in the colophon.
const QStringList kPhotographers =
    split("Anouk Kramer|Johan Hoekstra|Sanne Willems|Gerrit Prins|Lotte Blom|Femke Huisman|"
          "Kees Kuipers|Marloes Veenstra");

const QStringList kSlogans =
    split("Scherper dan ooit.|Voor wie verder kijkt.|Snel, stil en licht.|Gemaakt voor onderweg."
          "|Ieder detail telt.");

constexpr qreal kPageWidth = 595; // A4, in points
constexpr qreal kPageHeight = 842;
// Leaves 595 - 84 = 511 points between the left and right margins, from which the column widths
// follow.
constexpr qreal kMargin = 42;
// Below the running head, whose text stands at 38 with its line at 45.
constexpr qreal kBodyTop = 62;
constexpr qreal kBodyBottom = 802;
// Wide enough that a text reader never runs a line on into the next column.
constexpr qreal kGutter = 20;

// The values are positions in kStyles and in the arrays of Typesetter. A new style goes before
// kStyleCount and needs its row at the same place in the table.
enum TextStyle {
    kHead,
    kKicker,
    kHeading,
    kLead,
    kBody,
    kSubhead,
    kCaption,
    kMasthead,
    kCoverLine,
    kProduct,
    kStyleCount
};

struct StyleSpec {
    const char *family;
    qreal size;
    bool bold, italic;
    // Distance from one line to the next, in points.
    qreal leading;
};

// Rows are matched to TextStyle by position alone, so both must be changed together. A missing row
// would leave a null family name and a size of 0.
const StyleSpec kStyles[kStyleCount] = {
    {"Liberation Sans", 8.5, true, false, 11},   // running head
    {"Liberation Sans", 8.5, true, false, 13},   // section above a heading
    {"Liberation Sans", 25, true, false, 28},    // heading
    {"Liberation Serif", 12, false, true, 15.5}, // lead
    {"Liberation Serif", 10, false, false, 13},  // running text
    {"Liberation Sans", 10, true, false, 14},    // intermediate heading
    {"Liberation Sans", 7.5, false, true, 9.5},  // caption
    {"Liberation Sans", 118, true, false, 118},  // the magazine's name on the cover
    {"Liberation Sans", 18, true, false, 40},    // an article announced on the cover
    {"Liberation Sans", 34, true, false, 40},    // the product of an advertisement
};

struct TextLine {
    QString text;
    // Set for lines that wrap() ended for lack of width or at a line feed. It takes effect only in
    // draw() with a measure given.
    bool justified = false;
};

// Draws a page's lines and notes each as drawn, in order. Each word is measured and its glyphs
// looked up once per file: laying out every line anew would cost most of the writing.
class Typesetter {
  public:
    // Keeps a reference to the painter, which must stay alive and active while lines are drawn.
    // One object serves a whole file so that its store of words is reused from page to page.
    explicit Typesetter(QPainter &painter) : p_(painter) {
        for (int s = 0; s < kStyleCount; ++s) {
            QFont font(QString::fromLatin1(kStyles[s].family));
            font.setBold(kStyles[s].bold);
            font.setItalic(kStyles[s].italic);
            fonts_[s] = QRawFont::fromFont(font);
            fonts_[s].setPixelSize(kStyles[s].size); // points: the writer counts 72 to the inch
            // The font has to have its final size before this first lookup, because widths are
            // kept and not measured again. The reference is used up before another lookup can move
            // it.
            const Shaped &blank = shaped(s, QStringLiteral(" "));
            space_[s] = blank.width;
            blank_[s] = blank.glyphs.value(0);
        }
    }

    qreal leading(int style) const { return kStyles[style].leading; }
    qreal width(int style, const QString &word) { return shaped(style, word).width; }

    // Greedy, at blanks only, so that no word but the one meant to is ever broken; a line feed
    // in the text ends a line that is still set full width.
    std::vector<TextLine> wrap(int style, const QString &text, qreal measure) {
        std::vector<TextLine> out;
        const QStringList parts = text.split(u'\n');
        for (int part = 0; part < int(parts.size()); ++part) {
            QString line;
            qreal used = 0;
            // Runs of blanks count as one here, so descriptions with double blanks are set with
            // single ones.
            for (const QString &word : parts[part].split(u' ', Qt::SkipEmptyParts)) {
                const qreal w = width(style, word);
                // With 140 points used, a blank of 2.5 and a word of 20, a measure of 157 is
                // exceeded and the word starts a new line. The test for an empty line lets a word
                // wider than the measure stand alone and stick out, instead of looping or being
                // cut.
                if (!line.isEmpty() && used + space_[style] + w > measure) {
                    out.push_back({line, true});
                    line.clear();
                    used = 0;
                }
                if (!line.isEmpty()) {
                    line += u' ';
                    used += space_[style];
                }
                line += word;
                used += w;
            }
            // What is left of a part becomes its last line, spread to full width unless the text
            // ends there: "A\nB" gives A justified and B ragged. An empty part, as between two
            // line feeds, gives no line.
            if (!line.isEmpty()) out.push_back({line, part + 1 < int(parts.size())});
        }
        return out;
    }

    // One line with its baseline at `baseline`, spread to `measure` when justified.
    void draw(int style, qreal x, qreal baseline, const TextLine &line, qreal measure = 0) {
        // Splits at single blanks, as wrap() joins them.
        const QStringList words = line.text.split(u' ');
        qreal gap = space_[style];
        if (line.justified && measure > 0 && words.size() > 1) {
            qreal natural = space_[style] * qreal(words.size() - 1);
            for (const QString &w : words)
                natural += width(style, w);
            // With a measure of 157, a natural width of 145 and five words, 12 / 4 = 3 points are
            // added to each gap. The guard on the number of words above keeps this from dividing
            // by zero.
            const qreal extra = (measure - natural) / qreal(words.size() - 1);
            // Ragged rather than gaps a reader might take for a column's edge.
            if (extra > 0 && extra < 4 * space_[style]) gap += extra;
        }
        // The line as one run of glyphs, blanks included, from the words shaped before.
        QList<quint32> glyphs;
        QList<QPointF> positions;
        qreal at = 0;
        for (qsizetype i = 0; i < words.size(); ++i) {
            // Held only until the next word is looked up: a lookup may move what it keeps.
            const Shaped &word = shaped(style, words[i]);
            glyphs += word.glyphs;
            for (const QPointF &p : word.positions)
                positions.append(p + QPointF(at, 0));
            at += word.width;
            // The blank is drawn as a glyph of its own right behind the word, and the widened gap
            // follows from where the next word starts. A text reader thus finds real blanks
            // between the words.
            if (i + 1 < words.size()) {
                glyphs += blank_[style];
                positions.append(QPointF(at, 0));
                at += gap;
            }
        }
        QGlyphRun run;
        // Glyph numbers mean something only in the font they were looked up in, so the run must
        // carry the same raw font that shaped() used.
        run.setRawFont(fonts_[style]);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        // The positions in the run are relative to this point: x is the line's left edge.
        p_.drawGlyphRun(QPointF(x, baseline), run);
        // Notes the plain text whatever the spacing. Magazine::write joins these notes into the
        // page's expected text, so anything drawn around this method would be missing there.
        drawn.append(line.text);
    }

    // For single lines at a fixed place: headings, captions, page numbers. They keep their natural
    // width.
    void draw_at(int style, qreal x, qreal baseline, const QString &text) {
        draw(style, x, baseline, TextLine{text, false});
    }

    QStringList drawn; // this page's lines

  private:
    // A word's glyphs, unshaped: no ligature hides a letter from a text reader.
    struct Shaped {
        QList<quint32> glyphs;
        // One offset per glyph, counted from the start of the word.
        QList<QPointF> positions;
        qreal width = 0;
    };
    // Looks the word up in the style's store and measures it on a miss. The reference holds only
    // until the next miss, since inserting can move the stored items.
    const Shaped &shaped(int style, const QString &word) {
        auto it = shaped_[style].constFind(word);
        if (it != shaped_[style].constEnd()) return *it;
        Shaped s;
        s.glyphs = fonts_[style].glyphIndexesForString(word);
        const QList<QPointF> advances =
            fonts_[style].advancesForGlyphIndexes(s.glyphs, QRawFont::KernedAdvances);
        // Each glyph starts where the ones before it end: advances of 5, 6 and 4 give positions 0,
        // 5 and 11 and a width of 15.
        for (const QPointF &a : advances) {
            s.positions.append(QPointF(s.width, 0));
            s.width += a.x();
        }
        return *shaped_[style].insert(word, s);
    }

    QPainter &p_;
    QRawFont fonts_[kStyleCount];
    qreal space_[kStyleCount] = {};
    quint32 blank_[kStyleCount] = {};
    // One table per style, as the same word has other glyphs and widths in another font or size.
    QHash<QString, Shaped> shaped_[kStyleCount];
};

// Lines flow down a column and on into the next; photos shorten columns at their top or foot.
class ColumnFlow {
  public:
    // The callers shorten top or bottom to make way for photos before handing the columns over;
    // after that the flow works on its own copy.
    struct Column {
        qreal x, top, bottom;
    };
    // The columns are filled in the order given. With none at all the flow counts as full from the
    // start.
    ColumnFlow(std::vector<Column> columns, qreal measure)
        : columns_(std::move(columns)), measure_(measure) {
        if (!columns_.empty()) y_ = columns_[0].top;
    }
    qreal measure() const { return measure_; }
    bool full() const { return column_ >= columns_.size(); }

    // The top of room for `height` in this column or a later one; nothing once the page is full.
    std::optional<QPointF> take(qreal height) {
        // At y = 795 a line of 13 would end at 808, below a bottom of 802, so the flow moves to
        // the top of the next column. It doesn't go back, so a height that fits nowhere leaves the
        // page full; use fits() first when that isn't wanted.
        while (!full()) {
            if (y_ + height <= columns_[column_].bottom) {
                const QPointF at(columns_[column_].x, y_);
                y_ += height;
                return at;
            }
            if (++column_ < columns_.size()) y_ = columns_[column_].top;
        }
        return std::nullopt;
    }
    // Asks the same question as take() without moving. The current column is measured from where
    // the text stands, later ones from their top.
    bool fits(qreal height) const {
        for (size_t c = column_; c < columns_.size(); ++c)
            if ((c == column_ ? y_ : columns_[c].top) + height <= columns_[c].bottom) return true;
        return false;
    }
    // Space between paragraphs, never at the top of a column.
    void space(qreal height) {
        // Can push the position past the column's bottom. That needs no check, as the next take()
        // then moves on.
        if (!full() && y_ > columns_[column_].top) y_ += height;
    }

  private:
    std::vector<Column> columns_;
    qreal measure_;
    size_t column_ = 0;
    qreal y_ = 0;
};

// Three to six different sentences. Drawing again on a repeat ends quickly because the pool is far
// larger than six.
QString filler_paragraph(Rng &rng) {
    QStringList sentences;
    const int count = rng.range(3, 6);
    while (sentences.size() < count) {
        const QString &s = rng.pick(kFillerSentences);
        if (!sentences.contains(s)) sentences.append(s);
    }
    return sentences.join(u' ');
}

// Draws the picture filling `frame`, cut to it; the whole picture is embedded, so that a picture
// shown on many pages is stored in the file once.
void draw_photo(QPainter &p, const QRectF &frame, const QImage &photo) {
    // The larger of the two ratios makes the picture cover the frame in both directions. A 1200 x
    // 800 photo in a 595 x 842 frame has ratios 0.50 and 1.05, so it becomes 1263 x 842 and loses
    // its sides.
    const qreal scale = std::max(frame.width() / photo.width(), frame.height() / photo.height());
    const QSizeF size(photo.width() * scale, photo.height() * scale);
    // Saving and restoring limits the clipping to this picture; without it the text drawn
    // afterwards would be cut to the frame.
    p.save();
    p.setClipRect(frame);
    p.drawImage(QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size), photo);
    p.restore();
}

// One magazine: a cover, the editor's page, one page or more per entry, advertisements.
class Magazine {
  public:
    Magazine(const Issue &is, const std::vector<Photo> &photos, quint32 seed)
        : is_(is), rng_(seed, kPageText) {
        // A few pictures per file, used again and again: the file stays a few megabytes.
        const int wanted = std::min<int>(4, int(photos.size()));
        // Holds positions in the photo list, to be shuffled in place of the pictures themselves.
        std::vector<int> order(photos.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // Shuffles only the front of the list: each step swaps in one of the positions not yet
        // chosen, so the pictures are distinct. The pointers lead into the caller's vector, which
        // must outlive this object.
        for (int i = 0; i < wanted; ++i) {
            const int j = i + rng_.below(int(order.size()) - i);
            std::swap(order[size_t(i)], order[size_t(j)]);
            photos_.push_back(&photos[size_t(order[size_t(i)])]);
        }
    }

    // Returns one text per page, the first element for page 1. pages has to be at least 1, which
    // the caller's clamp ensures.
    QStringList write(const QString &path, int pages) {
        QPdfWriter writer(path);
        // At 72 dots to the inch one drawing unit is a point, the unit of the page constants and
        // font sizes. With the margins at zero, (0, 0) is the corner of the paper.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(is_.name);
        writer.setCreator(QStringLiteral("zemlo_demo"));
        // Declared after the writer, so it is destroyed first if something below throws; a painter
        // must not outlive its device.
        QPainter p;
        if (!p.begin(&writer)) fail(QStringLiteral("cannot write %1").arg(path));
        p.setRenderHint(QPainter::Antialiasing);
        QStringList texts;
        Typesetter t(p);
        for (int page = 1; page <= pages; ++page) {
            // The writer starts with a page of its own, so a new one is needed only from the
            // second page on.
            if (page > 1) writer.newPage();
            // The typesetter lives for the whole file, so without this each page's text would
            // include the pages before it.
            t.drawn.clear();
            if (page == 1)
                cover(p, t);
            else
                inside(p, t, page);
            texts.append(t.drawn.join(u'\n'));
        }
        // Some write errors show up only when the document is finished, so the result of end()
        // counts as much as that of begin().
        if (!p.end() || !QFileInfo::exists(path)) fail(QStringLiteral("cannot write %1").arg(path));
        return texts;
    }

  private:
    // Draws with repetition: one picture can serve several pages, even two frames on the same
    // page.
    const Photo &photo() { return *photos_[size_t(rng_.below(int(photos_.size())))]; }
    QString month() const { return kMonths[is_.month] + u' ' + QString::number(is_.year); }

    void cover(QPainter &p, Typesetter &t) {
        draw_photo(p, QRectF(0, 0, kPageWidth, kPageHeight), photo().image);
        p.fillRect(QRectF(0, 0, kPageWidth, 190), QColor(0, 0, 0, 110));
        p.setPen(Qt::white);
        t.draw_at(kSubhead, kMargin, 172, is_.name);
        // Right-aligned by subtracting the measured width from the margin.
        t.draw_at(kSubhead, kPageWidth - kMargin - t.width(kSubhead, month()), 172, month());
        const QString masthead = QStringLiteral("ZEMLO");
        t.draw_at(kMasthead, (kPageWidth - t.width(kMasthead, masthead)) / 2, 128, masthead);
        // Three of the issue's articles announced at the foot.
        qreal y = kPageHeight - 60;
        int shown = 0;
        // Runs from the last entry backwards while y moves up from the foot, so the announced
        // titles read from top to bottom in page order. The foreword and titles wider than 595 -
        // 126 = 469 points are passed over without using up one of the three places.
        for (auto e = is_.page_entries.rbegin(); e != is_.page_entries.rend() && shown < 3; ++e) {
            const qreal width = t.width(kCoverLine, e->title);
            if (e->title == QLatin1String("Voorwoord") || width > kPageWidth - 3 * kMargin)
                continue;
            // The dark bar is drawn first and is 29 high against a step of 40, so bars don't
            // touch.
            p.fillRect(QRectF(kMargin - 8, y - 21, width + 16, 29), QColor(0, 0, 0, 120));
            p.setPen(Qt::white);
            t.draw_at(kCoverLine, kMargin, y, e->title);
            y -= t.leading(kCoverLine);
            ++shown;
        }
        p.setPen(QColor(230, 230, 230));
        t.draw_at(kCaption, kPageWidth - kMargin, kPageHeight - 20, QStringLiteral("1"));
    }

    void running_head(QPainter &p, Typesetter &t, int page) {
        p.setPen(QColor(40, 40, 40));
        // Even pages lie on the left of a spread. The name goes to the inner edge there, as on
        // right-hand pages, because folio() puts the page number at the outer edge on the same
        // baseline.
        const bool left_hand = page % 2 == 0;
        const QString name = is_.name;
        const qreal name_x = left_hand ? kPageWidth - kMargin - t.width(kHead, name) : kMargin;
        t.draw_at(kHead, name_x, 38, name);
        p.setPen(QColor(120, 120, 120));
        // No month here: month names share their stems with first names ("maart", "Maarten").
        const QString motto = QStringLiteral("Maandblad voor fotoliefhebbers");
        const qreal motto_x =
            left_hand ? name_x - 14 - t.width(kHead, motto) : name_x + t.width(kHead, name) + 14;
        t.draw_at(kHead, motto_x, 38, motto);
        p.setPen(QPen(QColor(150, 150, 150), 0.6));
        p.drawLine(QPointF(kMargin, 45), QPointF(kPageWidth - kMargin, 45));
    }

    // inside() calls this last, so the number is the final line of the page's text.
    void folio(QPainter &p, Typesetter &t, int page) {
        p.setPen(QColor(40, 40, 40));
        const QString number = QString::number(page);
        const bool left_hand = page % 2 == 0;
        t.draw_at(kHead, left_hand ? kMargin : kPageWidth - kMargin - t.width(kHead, number), 38,
                  number);
    }

    void inside(QPainter &p, Typesetter &t, int page) {
        running_head(p, t, page);
        // Both point into the issue's list, which isn't changed while the file is written.
        const PageEntry *starting = nullptr;
        const PageEntry *going_on = nullptr;
        // Page ranges of entries don't overlap, so at most one of the two is set. A page skipped
        // between two entries sets neither and becomes an advertisement.
        for (const PageEntry &e : is_.page_entries) {
            if (page == e.first_page) starting = &e;
            if (page > e.first_page && page <= e.last_page) going_on = &e;
        }
        // Entries begin at page 3, so page 2 is free for the editor's page.
        if (page == 2)
            editorial(p, t);
        else if (starting)
            article_start(p, t, *starting,
                          page == std::max(starting->first_page, starting->last_page));
        else if (going_on)
            article_page(p, t, *going_on, page == going_on->last_page);
        else
            advertisement(p, t);
        folio(p, t, page);
    }

    // Two columns are (511 - 20) / 2 = 245.5 points wide, three are (511 - 40) / 3 = 157.
    static qreal measure_of(int columns) {
        return (kPageWidth - 2 * kMargin - kGutter * (columns - 1)) / columns;
    }
    // Columns count from 0. Three of them start at 42, 219 and 396, and the last ends at 553, the
    // right margin.
    static qreal column_x(int columns, int c) {
        return kMargin + c * (measure_of(columns) + kGutter);
    }

    // A heading set across the page; returns the y below it.
    qreal banner(QPainter &p, Typesetter &t, const QString &kicker, const QString &heading,
                 const QString &lead, qreal lead_measure) {
        // y is the top of the free space. Each line first adds its height and is then drawn a
        // little above the new y, so the baseline leaves room for descenders.
        qreal y = kBodyTop;
        if (!kicker.isEmpty()) {
            p.setPen(QColor(190, 40, 30));
            y += t.leading(kKicker);
            // The text is noted in capitals too, since that is the form on the page.
            t.draw_at(kKicker, kMargin, y - 3, kicker.toUpper());
        }
        p.setPen(QColor(20, 20, 20));
        for (const TextLine &l : t.wrap(kHeading, heading, kPageWidth - 2 * kMargin)) {
            y += t.leading(kHeading);
            t.draw_at(kHeading, kMargin, y - 6, l.text);
        }
        // Without a lead the measure isn't used, which is why the editor's page can pass 0.
        if (!lead.isEmpty()) {
            y += 6;
            p.setPen(QColor(60, 60, 60));
            for (const TextLine &l : t.wrap(kLead, lead, lead_measure)) {
                y += t.leading(kLead);
                t.draw_at(kLead, kMargin, y - 4, l.text);
            }
        }
        y += 10;
        p.setPen(QPen(QColor(190, 40, 30), 1.2));
        p.drawLine(QPointF(kMargin, y - 4), QPointF(kMargin + 60, y - 4));
        return y + 4;
    }

    // A photo with its caption below; returns the y below both.
    // A photo with the caption set below it.
    struct Placed {
        QRectF frame;
        const Photo *photo;
        std::vector<TextLine> caption; // as wide as the photo
        // From the photo's foot to the text below the caption.
        qreal room() const { return 18 + kStyles[kCaption].leading * qreal(caption.size() - 1); }
    };
    // Chooses photo and caption but draws nothing. The caption is wrapped at this point because
    // its number of lines decides how much the columns must give way.
    Placed place_photo(Typesetter &t, const QRectF &frame) {
        const Photo &shown = photo();
        const QString caption = rng_.pick(captions(shown.scene)) + QStringLiteral(". Foto: ") +
                                rng_.pick(kPhotographers);
        return {frame, &shown, t.wrap(kCaption, caption, frame.width())};
    }
    // Called after the running text, so captions follow the article in the page's noted text
    // instead of interrupting it.
    void draw_photos(QPainter &p, Typesetter &t, const std::vector<Placed> &placed) {
        for (const Placed &ph : placed) {
            draw_photo(p, ph.frame, ph.photo->image);
            p.setPen(QColor(90, 90, 90));
            // The first baseline is 10 points below the photo and the next 9.5 further, at 19.5.
            // For two lines room() is 18 + 9.5 = 27.5, so the text starts 8 points below the last
            // baseline.
            qreal baseline = ph.frame.bottom() + 10;
            for (const TextLine &line : ph.caption) {
                t.draw_at(kCaption, ph.frame.left(), baseline, line.text);
                baseline += t.leading(kCaption);
            }
        }
    }

    // Running text with intermediate headings until the page is full; at an article's end it
    // stops at the end of a paragraph.
    void fill(QPainter &p, Typesetter &t, ColumnFlow &flow, const QString &first_heading, bool ends,
              const QString &first_text = {}) {
        p.setPen(QColor(25, 25, 25));
        const qreal body = t.leading(kBody);
        int paragraph = 0;
        // Returns false when the heading can't be placed, on which fill() stops.
        auto heading = [&](const QString &text) {
            flow.space(6);
            const std::vector<TextLine> lines = t.wrap(kSubhead, text, flow.measure());
            // Never alone at the foot of a column.
            const qreal height = t.leading(kSubhead) * qreal(lines.size()) + 2 * body;
            // Checked before anything is drawn, so a heading that lacks room is left out whole.
            // One line asks for 14 + 2 * 13 = 40 points.
            if (!flow.fits(height)) return false;
            for (const TextLine &l : lines) {
                const std::optional<QPointF> at = flow.take(t.leading(kSubhead));
                if (!at) return false;
                p.setPen(QColor(190, 40, 30));
                t.draw_at(kSubhead, at->x(), at->y() + t.leading(kSubhead) - 4, l.text);
            }
            // Back to the colour of running text, which the heading's red replaced.
            p.setPen(QColor(25, 25, 25));
            return true;
        };
        // On a page that continues an article this is the article's title, repeated above the
        // text.
        if (!first_heading.isEmpty() && !heading(first_heading)) return;
        // Ends through one of the returns: each round uses up at least one line of a finite page,
        // or finds that there is no more room.
        for (;;) {
            // The given opening text replaces the first paragraph only, and no filler is drawn for
            // it.
            const QString text =
                paragraph == 0 && !first_text.isEmpty() ? first_text : filler_paragraph(rng_);
            const std::vector<TextLine> lines = t.wrap(kBody, text, flow.measure());
            // Paragraphs count from 0, so headings come before paragraphs 3, 6, 9 and so on, the
            // fourth, seventh and tenth on the page.
            const QString subhead =
                paragraph > 0 && paragraph % 3 == 0 ? rng_.pick(kSubheads) : QString();
            // An article ends with a whole paragraph, its heading never left above nothing.
            const qreal needed =
                body * qreal(lines.size()) + (subhead.isEmpty() ? 0 : t.leading(kSubhead) + 6);
            // Twelve lines with a heading need 156 + 20 = 176 points in one column, and the
            // article ends when no column has that left. The first paragraph is exempt, so that a
            // page isn't left without text.
            if (ends && paragraph > 0 && !flow.fits(needed)) return;
            if (!subhead.isEmpty() && !heading(subhead)) return;
            for (const TextLine &l : lines) {
                const std::optional<QPointF> at = flow.take(body);
                // On a page that isn't the last of its article the paragraph is cut where the page
                // is full. The next page starts a new paragraph and doesn't take up the rest.
                if (!at) return;
                t.draw(kBody, at->x(), at->y() + body - 3, l, flow.measure());
            }
            flow.space(4);
            ++paragraph;
        }
    }

    // Page 2: banner, a photo at the top of the right column, the welcome text with filler, and a
    // colophon at the foot of the right column.
    void editorial(QPainter &p, Typesetter &t) {
        const qreal top =
            banner(p, t, QStringLiteral("Redactioneel"), QStringLiteral("Van de redactie"), {}, 0);
        const int columns = 2;
        const qreal m = measure_of(columns);
        const QRectF picture(column_x(columns, 1), top, m, m * 0.75);
        const std::vector<Placed> photos = {place_photo(t, picture)};
        // The right column starts below the photo's caption and stops 80 points early, at 722, to
        // leave the colophon its place.
        ColumnFlow flow(
            {{column_x(columns, 0), top, kBodyBottom},
             {column_x(columns, 1), picture.bottom() + photos[0].room(), kBodyBottom - 80}},
            m);
        // "fotografie" broken at a line's end, as a reader must join it.
        const QString welcome =
            QStringLiteral("Welkom bij %1. Dit blad gaat over foto-\ngrafie: over licht, over "
                           "camera's en over de mensen erachter.")
                .arg(is_.name);
        // Passing false for the end fills the page to its last line.
        fill(p, t, flow, {}, false, welcome);
        p.setPen(QColor(25, 25, 25));
        const qreal x = column_x(columns, 1);
        // Continues from the shortened column's foot: the heading stands at 736, the three names
        // at 747, 758 and 769, and the address line at 780.
        qreal y = kBodyBottom - 80;
        t.draw_at(kSubhead, x, y += 14, QStringLiteral("Colofon"));
        const QString roles[] = {QStringLiteral("Hoofdredactie: "),
                                 QStringLiteral("Beeldredactie: "), QStringLiteral("Vormgeving: ")};
        for (const QString &role : roles)
            t.draw_at(kCaption, x, y += 11, role + rng_.pick(kPhotographers));
        t.draw_at(kCaption, x, y += 11, QStringLiteral("Redactieadres: Postbus 1234, Utrecht"));
        draw_photos(p, t, photos);
    }

    // First page of an entry: title and description across the top, then the text around one wide
    // photo. ends tells fill() that the article doesn't go on.
    void article_start(QPainter &p, Typesetter &t, const PageEntry &e, bool ends) {
        const int columns = rng_.percent(65) ? 3 : 2;
        const qreal m = measure_of(columns);
        const qreal top =
            banner(p, t, {}, e.title, e.description, columns == 3 ? 2 * m + kGutter : m);
        // A wide photo over the first columns, unless the heading took too much of the page.
        const int span = columns - 1;
        // With three columns the photo spans two of them and the gutter between, 2 * 157 + 20 =
        // 334 points. With two it is one column wide.
        const qreal wide = span * m + (span - 1) * kGutter;
        // 334 wide gives a height of 207, unless that is more than 45 percent of what the heading
        // left.
        const qreal height = std::min(wide * 0.62, (kBodyBottom - top) * 0.45);
        std::vector<Placed> photos;
        std::vector<ColumnFlow::Column> cols;
        // A long title and description can push top down; at 510 only 292 points remain and the
        // photo is dropped to leave room for text.
        const bool with_photo = kBodyBottom - top > 300;
        // Placed before the columns are made, because their tops depend on the caption's height.
        if (with_photo) photos.push_back(place_photo(t, QRectF(kMargin, top, wide, height)));
        // Columns under the photo start below its caption, the last one starts right under the
        // heading. photos[0] is read only when a photo was placed.
        for (int c = 0; c < columns; ++c)
            cols.push_back({column_x(columns, c),
                            with_photo && c < span ? top + height + photos[0].room() : top,
                            kBodyBottom});
        ColumnFlow flow(std::move(cols), m);
        fill(p, t, flow, {}, ends);
        draw_photos(p, t, photos);
    }

    void article_page(QPainter &p, Typesetter &t, const PageEntry &e, bool ends) {
        const int columns = rng_.percent(70) ? 3 : 2;
        const qreal m = measure_of(columns);
        std::vector<ColumnFlow::Column> cols;
        for (int c = 0; c < columns; ++c)
            cols.push_back({column_x(columns, c), kBodyTop, kBodyBottom});
        std::vector<Placed> photos;
        // Below 45 the page has only the upright photo, from 45 to 69 both, and from 70 only the
        // wide one. The two conditions overlap on purpose.
        const int kind = rng_.below(100);
        if (kind < 70) {
            // Upright in one column, at its top.
            const int c = rng_.below(columns);
            // 157 * 1.3 = 204 points high in a narrow column, 245.5 * 0.8 = 196 in a wide one.
            const qreal h = m * (columns == 3 ? 1.3 : 0.8);
            photos.push_back(place_photo(t, QRectF(cols[size_t(c)].x, kBodyTop, m, h)));
            // Moves the start of this one column; the flow must be made after this.
            cols[size_t(c)].top = kBodyTop + h + photos.back().room();
        }
        if (kind >= 45) {
            // Across the foot of the page.
            const qreal h = (kPageWidth - 2 * kMargin) * 0.42;
            // Placed at height 0 at first, since its real place depends on the number of caption
            // lines.
            Placed wide = place_photo(t, QRectF(kMargin, 0, kPageWidth - 2 * kMargin, h));
            // Counts back from the foot. One caption line gives 802 - 214.6 - 18 + 6 = 575.4, so
            // the caption's baseline is at 800, just within the body. A longer caption moves the
            // photo up.
            wide.frame.moveTop(kBodyBottom - h - wide.room() + 6);
            for (ColumnFlow::Column &c : cols)
                c.bottom = wide.frame.top() - 10;
            photos.push_back(std::move(wide));
        }
        ColumnFlow flow(std::move(cols), m);
        fill(p, t, flow, e.title, ends);
        draw_photos(p, t, photos);
    }

    // Fills the pages that no entry covers. The picture runs from 78 to 638, with product, slogan
    // and closing line below it at 698, 728 and 792.
    void advertisement(QPainter &p, Typesetter &t) {
        p.setPen(QColor(130, 130, 130));
        t.draw_at(kCaption, kMargin, kBodyTop + 8, QStringLiteral("Advertentie"));
        const QRectF frame(kMargin, kBodyTop + 16, kPageWidth - 2 * kMargin, 560);
        draw_photo(p, frame, photo().image);
        p.setPen(QColor(20, 20, 20));
        t.draw_at(kProduct, kMargin, frame.bottom() + 60, rng_.pick(kProducts));
        t.draw_at(kLead, kMargin, frame.bottom() + 90, rng_.pick(kSlogans));
        t.draw_at(kSubhead, kMargin, kBodyBottom - 10, QStringLiteral("Nu bij uw fotovakhandel."));
    }

    const Issue &is_;
    // Seeded per file, so a file's content doesn't depend on which thread writes it or when.
    Rng rng_;
    std::vector<const Photo *> photos_;
};

// --- generated photos -----------------------------------------------------------------------

// A ridge of hills across the picture, from summed waves.
QPolygonF ridge(Rng &rng, int width, int height, qreal base, qreal amplitude) {
    QPolygonF out;
    // Two waves, a slow one and one several times faster, each with a random phase of up to 6.27,
    // nearly a full turn.
    const qreal f1 = 0.002 + rng.below(40) / 10000.0, f2 = 0.01 + rng.below(80) / 10000.0;
    const qreal p1 = rng.below(628) / 100.0, p2 = rng.below(628) / 100.0;
    // Begins and ends at the picture's foot, which closes the outline so that the ground below the
    // ridge is filled.
    out << QPointF(0, height);
    for (int x = 0; x <= width; x += 8)
        out << QPointF(x, base - amplitude *
                                     (0.7 * std::sin(x * f1 + p1) + 0.3 * std::sin(x * f2 + p2)));
    out << QPointF(width, height);
    return out;
}

// Draws one of three scenes with a random base hue. All random numbers come from the caller's
// generator, so the pictures depend on the order in which they are made.
Photo make_photo(Rng &rng, bool upright) {
    const int w = upright ? 900 : 1200, h = upright ? 1200 : 800;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int hue = rng.below(360);
    const int kind = rng.below(3);
    if (kind == 0) {
        // Hills under an evening sky, the sun low.
        QLinearGradient sky(0, 0, 0, h * 0.75);
        sky.setColorAt(0, QColor::fromHsv(hue, 140, 170));
        // Hues run from 0 to 359, so a shifted hue has to wrap: 340 + 40 becomes 20. A value
        // outside the range would give an invalid colour.
        sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 90, 250));
        p.fillRect(image.rect(), sky);
        QRadialGradient sun(QPointF(rng.range(w / 5, w * 4 / 5), h * 0.45), h * 0.18);
        sun.setColorAt(0, QColor(255, 250, 225));
        // Transparent at the rim, so the rectangle filled below shows only the glow and leaves the
        // rest of the sky as it was.
        sun.setColorAt(1, QColor(255, 230, 160, 0));
        p.setBrush(sun);
        p.drawRect(image.rect());
        // From far to near: the ridges start at 0.50, 0.62, 0.74 and 0.86 of the height and their
        // brightness falls from 170 to 50. Each covers the lower part of the one before it.
        for (int layer = 0; layer < 4; ++layer) {
            p.setBrush(QColor::fromHsv((hue + 180) % 360, 90 + layer * 30, 170 - layer * 40));
            p.drawPolygon(ridge(rng, w, h, h * (0.5 + layer * 0.12), h * 0.08));
        }
    } else if (kind == 1) {
        // A flower before a soft background of blurred lights.
        QRadialGradient ground(QPointF(w / 2.0, h / 2.0), std::max(w, h) * 0.7);
        ground.setColorAt(0, QColor::fromHsv(hue, 120, 120));
        ground.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 160, 30));
        p.fillRect(image.rect(), ground);
        for (int i = 0; i < 45; ++i) {
            const QPointF c(rng.below(w), rng.below(h));
            const qreal r = rng.range(20, 90);
            QRadialGradient light(c, r);
            light.setColorAt(0, QColor::fromHsv((hue + rng.below(90)) % 360, 80, 255, 110));
            light.setColorAt(1, QColor::fromHsv(hue, 80, 255, 0));
            p.setBrush(light);
            p.drawEllipse(c, r, r);
        }
        const QPointF centre(w * 0.5, h * 0.55);
        const qreal petal = std::min(w, h) * 0.22;
        p.setBrush(QColor::fromHsv((hue + 150) % 360, 200, 230));
        // Nine petals at steps of 40 degrees make the full circle. Restoring the painter after
        // each one keeps the turns from adding up.
        for (int i = 0; i < 9; ++i) {
            p.save();
            p.translate(centre);
            p.rotate(i * 40.0);
            p.drawEllipse(QPointF(petal * 0.6, 0), petal * 0.6, petal * 0.22);
            p.restore();
        }
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(centre, petal * 0.2, petal * 0.2);
    } else {
        // A city's skyline at dusk over water.
        QLinearGradient sky(0, 0, 0, h * 0.65);
        sky.setColorAt(0, QColor(20, 30, 80));
        sky.setColorAt(1, QColor::fromHsv(20 + hue % 30, 170, 240));
        p.fillRect(image.rect(), sky);
        const qreal water = h * 0.68;
        // x moves on by the width of the building just drawn. As that is at least 40 the loop
        // ends, and a last building that sticks out is cut by the picture's edge.
        for (int x = 0; x < w;) {
            const int bw = rng.range(40, 110);
            const int bh = rng.range(int(h * 0.12), int(h * 0.45));
            p.setBrush(QColor(25 + rng.below(20), 25, 40));
            // Four points narrower than its step, so the sky shows between buildings.
            p.drawRect(QRectF(x, water - bh, bw - 4, bh));
            p.setBrush(QColor(255, 210, 120));
            for (int wy = int(water - bh) + 8; wy < water - 10; wy += 14)
                for (int wx = x + 6; wx < x + bw - 12; wx += 12)
                    if (rng.percent(35)) p.drawRect(QRectF(wx, wy, 5, 7));
            x += bw;
        }
        QLinearGradient sea(0, water, 0, h);
        sea.setColorAt(0, QColor(40, 50, 90));
        sea.setColorAt(1, QColor(10, 15, 35));
        p.fillRect(QRectF(0, water, w, h - water), sea);
    }
    // The grain below writes straight into the pixel memory, so the painter has to be done with
    // the image first.
    p.end();
    // Grain, as in a real photo; it also gives the pictures a real photo's weight in the file.
    quint32 noise = quint32(rng.next());
    for (int y = 0; y < h; ++y) {
        // Format_RGB32 stores each pixel in 32 bits, which is what makes this cast valid. Another
        // image format would need another loop.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // A simple generator that relies on wrapping at 32 bits. It takes one draw from the
            // main stream as its start, so the number of pixels doesn't affect later draws.
            noise = noise * 1664525u + 1013904223u;
            // The top five bits give 0 to 31, so d runs from -16 to 15. The same d goes to red,
            // green and blue, which changes the brightness and hardly the hue.
            const int d = int(noise >> 27) - 16;
            const QRgb c = line[x];
            // Clamped because 250 + 15 would otherwise spill over into the neighbouring channel.
            line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                           std::clamp(qBlue(c) + d, 0, 255));
        }
    }
    return {image, kind == 0 ? Scene::Hills : kind == 1 ? Scene::Flower : Scene::City};
}

// Made once per run and shared by the files.
std::vector<Photo> make_photos(quint32 seed) {
    Rng rng(seed, kPhotos);
    std::vector<Photo> out;
    // Two of the eight, numbers 2 and 5, are upright.
    for (int i = 0; i < 8; ++i)
        out.push_back(make_photo(rng, i % 3 == 2));
    return out;
}

struct PdfJob {
    QString file; // its name in the PDF folder
    // Points into the vector of issues, which must stay in place until the job is done.
    const Issue *issue;
    int pages;
    quint32 seed;
    // Empty until write_jobs has written the file; then one text per page.
    QStringList texts;
};

// The files apart from one another, so several are written at once; each has its own seed, so
// what they hold does not depend on the order they are written in.
void write_jobs(const QString &pdf_folder, std::vector<PdfJob> &jobs,
                const std::vector<Photo> &photos) {
    // Hands out job numbers: each increment gives a number to one thread only, so no two threads
    // touch the same job and the vector itself needs no lock.
    std::atomic<size_t> next{0};
    std::mutex failed_lock;
    QString failed;
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i].texts = Magazine(*jobs[i].issue, photos, jobs[i].seed)
                                    .write(pdf_folder + jobs[i].file, jobs[i].pages);
            } catch (const std::exception &e) {
                // An exception that left a thread's function would end the program, so it is kept
                // as text. The lock is needed because two files can fail at once. The first
                // message wins and the other jobs still run.
                const std::lock_guard<std::mutex> lock(failed_lock);
                if (failed.isEmpty()) failed = QString::fromUtf8(e.what());
            }
        }
    };
    // A few at once: the machine is seldom the demo's alone.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works too: 4 threads and 10 jobs start 3 workers.
    // Without jobs none start and work() returns at once.
    for (int i = 1; i < std::min<int>(threads, int(jobs.size())); ++i)
        workers.emplace_back(work);
    work();
    // The workers use local variables of this function, so they must all have finished before it
    // returns or throws. After this failed can be read without the lock.
    for (std::thread &w : workers)
        w.join();
    if (!failed.isEmpty()) fail(failed);
}

// Decides which issues get a PDF, writes them, and returns the names of the issues that have one.
// page_texts receives the texts under the file name, not the issue name.
QStringList write_pdfs(const QString &pdf_folder, const std::vector<Issue> &issues, quint32 seed,
                       int pdf_pages, QHash<QString, QStringList> &page_texts) {
    if (!QDir().mkpath(pdf_folder)) fail(QStringLiteral("cannot create folder %1").arg(pdf_folder));
    Rng rng(seed, kPdfs);
    // Supplies a seed per file. Using a generator apart from the one that decides on files keeps
    // the two sets of draws independent.
    Rng text_rng(seed, kPageText);
    // Issue numbers count modulo 1000 in file names, so issues can share a file: decide per file,
    // newest first, and the newest issue of a name supplies its pages.
    QHash<QString, bool> decided;
    std::vector<PdfJob> jobs;
    for (int i = int(issues.size()) - 1; i >= 0; --i) {
        const Issue &is = issues[i];
        const QString file = pdf_file_name(is.name);
        if (file.isEmpty() || decided.contains(file)) continue;
        const bool newest = i == int(issues.size()) - 1;
        // About one file in ten is left out, but not the newest issue's. The draw stands before
        // the test for the newest so that it happens in either case and the later decisions don't
        // shift.
        const bool wanted = rng.below(10) != 0 || newest;
        decided.insert(file, wanted);
        // The page count is held between 1 and the limit: an issue without entries has last_page 0
        // and gets just a cover, one of 40 pages with a limit of 12 gets 12.
        if (wanted)
            jobs.push_back(
                {file, &is, std::clamp(is.last_page, 1, pdf_pages), quint32(text_rng.next()), {}});
        else
            remove_file(pdf_folder + file); // left by an earlier run; its absence is the point
    }
    // The photos are a temporary that lives until this call returns, which is long enough because
    // write_jobs joins its threads first.
    write_jobs(pdf_folder, jobs, make_photos(seed));
    for (const PdfJob &job : jobs)
        page_texts.insert(job.file, job.texts);
    QStringList with_pdf;
    // Goes by file, so an older issue that shares its file with a newer one is listed as well.
    // value() gives false for a name that was not decided.
    for (const Issue &is : issues) {
        if (decided.value(pdf_file_name(is.name))) with_pdf.append(is.name);
    }
    return with_pdf;
}

// Lets the callers append a file name directly. A path that already ends in a slash is returned as
// it came.
QString with_slash(QString path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

// Runs before anything is created. The planning relies on it: at least one issue means no division
// by a total of zero and at least one entry to refer to.
void check_options(const DemoOptions &o) {
    if (o.issues < 1 || o.issues > kMaxIssues)
        fail(QStringLiteral("issues must be 1 to %1, not %2").arg(kMaxIssues).arg(o.issues));
    if (o.specials < 0 || o.specials > kMaxSpecials)
        fail(QStringLiteral("specials must be 0 to %1, not %2").arg(kMaxSpecials).arg(o.specials));
    if (o.entries < 0 || o.entries > kMaxEntries)
        fail(QStringLiteral("entries must be 0 to %1, not %2").arg(kMaxEntries).arg(o.entries));
    // Checked even when no PDFs are asked for.
    if (o.pdf_pages < 1 || o.pdf_pages > kMaxPdfPages)
        fail(
            QStringLiteral("pdf_pages must be 1 to %1, not %2").arg(kMaxPdfPages).arg(o.pdf_pages));
}

} // namespace

// The same words that write_demo puts in the tag table, for callers that want to know what can
// occur.
QStringList keyword_vocabulary() {
    return keywords();
}
QStringList author_vocabulary() {
    return authors();
}

// Plans, writes the database, puts it in place and then writes the PDFs. An existing database in
// the folder is replaced, and an error in any step is thrown as std::runtime_error.
DemoResult write_demo(const QString &folder, const DemoOptions &options) {
    check_options(options);
    // Made absolute at once, so the paths in the result stay valid if the working directory
    // changes later.
    const QString root = with_slash(QFileInfo(folder).absoluteFilePath());
    DemoResult result;
    result.database_path = root + QStringLiteral("zemlo_db/zemlo_db.db");
    result.pdf_folder = root + QStringLiteral("pdf/");
    for (const char *sub : {"zemlo_db", "par"}) {
        if (!QDir().mkpath(root + QLatin1String(sub)))
            fail(QStringLiteral("cannot create folder %1%2").arg(root, QLatin1String(sub)));
    }

    // Shared by plan_issues and plan_days, in that order; swapping them would change both plans.
    Rng layout(options.seed, kLayout);
    std::vector<Issue> issues = plan_issues(options, layout);
    result.issue_count = int(issues.size());
    for (const Issue &is : issues)
        result.entry_count += is.entries;
    // Needed before the rows are written, because an issue with a day gets a report as its second
    // entry.
    const std::vector<ShootingDay> days = plan_days(issues, result.entry_count, layout);

    // Built under a temporary name, so a failed run never leaves a half-written database behind
    // the real name.
    const QString building = result.database_path + QStringLiteral(".building");
    // A leftover of a stopped run would otherwise be opened and already contain the tables.
    remove_file(building);
    {
        // The enclosing block closes the database before the file is renamed further down.
        Database db(building);
        // Without a journal SQLite can't roll back or survive a crash. That is acceptable here, as
        // a failed run leaves only the temporary file, which the next run deletes.
        db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
        // One transaction for all rows; otherwise each insert would be committed separately, which
        // is far slower.
        db.exec("BEGIN");
        db.exec(kSchema);

        Insert tag(db, "INSERT INTO zemlo_tag (zemlo_tag) VALUES (?)");
        for (const QString &k : keywords())
            tag.text(1, k).run();
        Insert author(db, "INSERT INTO zemlo_auteur (zemlo_auteur) VALUES (?)");
        for (const QString &a : authors())
            author.text(1, a).run();

        // Chooses the forms first and then draws the covers from the same stream, so changing the
        // choice also changes the drawings.
        Rng cover_rng(options.seed, kCovers);
        const std::vector<CoverForm> forms = plan_cover_forms(int(issues.size()), cover_rng);
        Insert cover(db, "INSERT INTO zemlo_cover (zemlo_id, zemlo_cover, zemlo_naam) "
                         "VALUES (?, ?, ?)");
        for (size_t i = 0; i < issues.size(); ++i) {
            const Issue &is = issues[i];
            // forms runs parallel to issues. The image bytes are bound as they are, with or
            // without the header.
            cover.text(1, is.id).blob(2, encode_cover(draw_cover(is, cover_rng), forms[i]));
            cover.text(3, is.name).run();
        }

        Rng rng(options.seed, kEntries);
        Insert entry(db, "INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, "
                         "zemlo_tot, zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Not const: the loop stores last_page and page_entries for the PDF step.
        for (Issue &is : issues) {
            int page = 3; // after the cover and its inside
            for (int k = 0; k < is.entries; ++k) {
                // Drawn for each entry, even where the title doesn't use it, since the description
                // may mention it.
                const QString topic = rng.pick(kTopics);
                QString subject;
                QString title;
                int length = 1;
                // An issue with a single entry gets an ordinary article instead of a foreword.
                if (k == 0 && is.entries > 1) {
                    subject = QStringLiteral("Redactioneel");
                    title = QStringLiteral("Voorwoord");
                } else if (k == 1 && is.day_index >= 0) {
                    // This must stay the second entry: the zemlo_day rows further down refer to
                    // first_nr + 1.
                    subject = QStringLiteral("Shooting Day");
                    title = QStringLiteral("Shooting Day ") + days[is.day_index].location;
                    length = rng.range(2, 4);
                } else {
                    // The subject decides the form of the title; those without a form of their own
                    // take a template with the topic.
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
                    // Lengths: 55 in 100 have one page, 30 have two or three, 15 have four to
                    // eight.
                    const int size = rng.below(100);
                    length = size < 55 ? 1 : size < 85 ? rng.range(2, 3) : rng.range(4, 8);
                }
                entry.text(1, is.id).text(2, is.name).integer(3, is.first_nr + k);
                entry.integer(4, page);
                // An entry of three pages from page 10 stores 12 as its end. For one page the
                // column holds 0, or NULL in about 2 of 100 cases, so a reader of the table has to
                // accept both.
                if (length > 1)
                    entry.integer(5, page + length - 1);
                else if (rng.percent(2))
                    entry.null(5);
                else
                    entry.integer(5, 0);
                entry.text(6, subject).text(7, title);
                QString description;
                // On NULL the description stays empty, so the PDF shows no lead, and no random
                // numbers are spent on making one.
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
                // 80 in 100 entries have one author, 17 have two and 3 have three.
                const int writers = rng.below(100);
                entry.text(10, make_list(rng, authors(), writers < 80 ? 1 : writers < 97 ? 2 : 3));
                entry.run();
                // The real last page, also for entries whose end column is 0 or NULL.
                is.last_page = page + length - 1;
                // Takes no random numbers, so the rows are the same with and without PDFs.
                if (options.pdfs && page <= options.pdf_pages)
                    is.page_entries.push_back({page, is.last_page, title, description});
                // A skipped page belongs to no entry, which is how Magazine::inside recognises an
                // advertisement.
                page += length + (rng.percent(15) ? 1 : 0); // now and then an advertisement
            }
        }

        const std::vector<Member> &people = members();
        // Returns a reference into the static list, so name and nick come from the same person.
        auto member = [&](Rng &r) -> const Member & { return people[r.below(int(people.size()))]; };

        Rng forum_rng(options.seed, kForum);
        Insert forum(db, "INSERT INTO zemlo_forum (zemlo_nr, zemlo_persoon, zemlo_nick) "
                         "VALUES (?, ?, ?)");
        // One mention per 40 entries with a floor of 80: 2000 entries give 80, 8000 give 200.
        const int mentions = std::max(80, result.entry_count / 40);
        // One mention of an entry that does not exist, as in a database edited by hand.
        const int orphan_at = forum_rng.below(mentions + 1);
        // Runs one past mentions on purpose: that many ordinary rows and the one orphan, wherever
        // it falls.
        for (int i = 0; i <= mentions; ++i) {
            // Existing numbers run from 1 to entry_count, so entry_count + 1000 matches nothing.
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
            // For a January issue the month before is December, of the year before.
            const int year = is.month == 0 ? is.year - 1 : is.year;
            // Days stop at 28 so that the date exists in every month.
            const QString when = QStringLiteral("%1, %2 %3 %4")
                                     .arg(d.location)
                                     .arg(day_rng.range(1, 28))
                                     .arg(kMonths[month])
                                     .arg(year);
            // Well below the forty members, so the search for different people ends.
            const int participants = day_rng.range(6, 10);
            QList<int> taken;
            while (taken.size() < participants) {
                const int m = day_rng.below(int(people.size()));
                if (!taken.contains(m)) taken.append(m);
            }
            for (int m : taken) {
                // One row per participant. They share the entry number and the text of place and
                // date, while the photo title is drawn for each.
                day.integer(1, is.first_nr + 1).text(2, when).text(3, make_photo_title(day_rng));
                day.text(4, people[m].name).text(5, people[m].nick).run();
            }
        }
        // Until here nothing has been committed; an exception earlier leaves a temporary file that
        // isn't used.
        db.exec("COMMIT");
    }
    // QFile::rename doesn't overwrite an existing file, so the old database has to go first. By
    // now the new one is complete and closed.
    remove_file(result.database_path);
    if (!QFile::rename(building, result.database_path))
        fail(QStringLiteral("cannot replace %1").arg(result.database_path));

    // Comes last because it needs the page ranges noted during the inserts. Without PDFs the list
    // of issues and the page texts stay empty, and existing files in the folder are left alone.
    if (options.pdfs)
        result.issues_with_pdf = write_pdfs(result.pdf_folder, issues, options.seed,
                                            options.pdf_pages, result.page_texts);
    return result;
}

// Writes the settings file that tells a program where the PDFs are. Nothing is written when the
// path is too long, or when the file exists and replace is false.
void write_setup_file(const QString &settings_folder, const QString &program_name,
                      const QString &pdf_folder, bool replace) {
    if (!QDir().mkpath(settings_folder))
        fail(QStringLiteral("cannot create folder %1").arg(settings_folder));
    // Cleaning removes "..", doubled slashes and a trailing slash, after which exactly one slash
    // is added. The length limit applies to this final form.
    const QString folder = with_slash(QDir::cleanPath(QFileInfo(pdf_folder).absoluteFilePath()));
    // The program reads at most 250 characters of the folder line.
    if (folder.size() > 250)
        fail(QStringLiteral("PDF folder path longer than 250 characters: %1").arg(folder));
    const QString path = with_slash(settings_folder) + program_name + kSetupFileEnding;
    // Tested before writing, so that settings a user has made are not lost without an explicit
    // request.
    if (!replace && QFileInfo::exists(path))
        fail(QStringLiteral("setup file %1 exists; it is kept (--replace-settings replaces it)")
                 .arg(path));
    SetupValues values;
    // On Windows this turns slashes into backslashes one for one, so the length checked above
    // still holds.
    values.folder = QDir::toNativeSeparators(folder);
    try {
        write_settings_file(path, setup_file_lines(values));
    } catch (const SettingsError &error) {
        // Passed on through fail(), so that callers need to handle just one type of error.
        fail(QString::fromUtf8(error.what()));
    }
}

} // namespace zemlo::demo

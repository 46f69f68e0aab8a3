<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="nl">
<context>
    <name>ArchiveLookup</name>
    <message>
        <source>Geen Zemlo-archief gevonden. Gezocht naar:</source>
        <translation>Geen Zemlo-archief gevonden. Gezocht naar:</translation>
    </message>
    <message>
        <source>Kies de archiefmap (de map met zemlo_db), of ga door zonder archief.</source>
        <translation>Kies de archiefmap (de map met zemlo_db), of ga door zonder archief.</translation>
    </message>
    <message>
        <source>Kies archiefmap…</source>
        <translation>Kies archiefmap…</translation>
    </message>
    <message>
        <source>Doorgaan</source>
        <translation>Doorgaan</translation>
    </message>
    <message>
        <source>Kies de archiefmap (de map met zemlo_db)</source>
        <translation>Kies de archiefmap (de map met zemlo_db)</translation>
    </message>
    <message>
        <source>In %1 staat geen archief: de archiefmap is de map met zemlo_db (en daarin zemlo_db.db).</source>
        <translation>In %1 staat geen archief: de archiefmap is de map met zemlo_db (en daarin zemlo_db.db).</translation>
    </message>
</context>
<context>
    <name>ArchiveSearch</name>
    <message>
        <source>1 artikel</source>
        <translation>1 artikel</translation>
    </message>
    <message>
        <source>%1 artikels</source>
        <translation>%1 artikels</translation>
    </message>
    <message>
        <source>1 pagina</source>
        <translation>1 pagina</translation>
    </message>
    <message>
        <source>%1 pagina&apos;s</source>
        <translation>%1 pagina&apos;s</translation>
    </message>
    <message>
        <source>%1 voor &quot;%2&quot;</source>
        <translation>%1 voor &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 en %2 voor &quot;%3&quot;</source>
        <translation>%1 en %2 voor &quot;%3&quot;</translation>
    </message>
    <message>
        <source>1 treffer in de tekst: p. %1</source>
        <translation>1 treffer in de tekst: p. %1</translation>
    </message>
    <message>
        <source>%1 treffers in de tekst: p. %2</source>
        <translation>%1 treffers in de tekst: p. %2</translation>
    </message>
    <message>
        <source>titel</source>
        <translation>titel</translation>
    </message>
    <message>
        <source>trefwoorden</source>
        <translation>trefwoorden</translation>
    </message>
    <message>
        <source>auteurs</source>
        <translation>auteurs</translation>
    </message>
    <message>
        <source>onderwerp</source>
        <translation>onderwerp</translation>
    </message>
    <message>
        <source>beschrijving</source>
        <translation>beschrijving</translation>
    </message>
    <message>
        <source>De index van de artikels kon niet gemaakt worden.</source>
        <translation>De index van de artikels kon niet gemaakt worden.</translation>
    </message>
    <message>
        <source>de artikels worden nog geïndexeerd</source>
        <translation>de artikels worden nog geïndexeerd</translation>
    </message>
</context>
<context>
    <name>ArchiveSearchPage</name>
    <message>
        <source>De artikels zijn niet doorzocht: %1</source>
        <translation>De artikels zijn niet doorzocht: %1</translation>
    </message>
    <message>
        <source>De tekst van de PDF&apos;s is niet doorzocht: %1</source>
        <translation>De tekst van de PDF&apos;s is niet doorzocht: %1</translation>
    </message>
    <message>
        <source>De PDF van %1 staat niet in de PDF-map.</source>
        <translation>De PDF van %1 staat niet in de PDF-map.</translation>
    </message>
    <message>
        <source>Open op pagina %1</source>
        <translation>Open op pagina %1</translation>
    </message>
    <message>
        <source>Toon index van dit nummer</source>
        <translation>Toon index van dit nummer</translation>
    </message>
    <message>
        <source>Kopieer verwijzing</source>
        <translation>Kopieer verwijzing</translation>
    </message>
    <message>
        <source>Zoek in het archief</source>
        <translation>Zoek in het archief</translation>
    </message>
    <message>
        <source>Zoekt in de index en in de tekst van de PDF&apos;s: woorden en hun vormen, &quot;een zin&quot; zoals geschreven, foto* en -zonder</source>
        <translation>Zoekt in de index en in de tekst van de PDF&apos;s: woorden en hun vormen, &quot;een zin&quot; zoals geschreven, foto* en -zonder</translation>
    </message>
</context>
<context>
    <name>CommandActions</name>
    <message>
        <source>1 PDF</source>
        <translation>1 PDF</translation>
    </message>
    <message>
        <source>%1 PDF&apos;s</source>
        <translation>%1 PDF&apos;s</translation>
    </message>
    <message>
        <source>Geef de archiefmap (de map met zemlo_db) na de opdracht, of start het programma in die map.</source>
        <translation>Geef de archiefmap (de map met zemlo_db) na de opdracht, of start het programma in die map.</translation>
    </message>
    <message>
        <source>de index van de PDF-tekst wordt opnieuw gemaakt: werk hem bij met --werk-tekstindex-bij</source>
        <translation>de index van de PDF-tekst wordt opnieuw gemaakt: werk hem bij met --werk-tekstindex-bij</translation>
    </message>
    <message>
        <source>de tekst van de PDF&apos;s is nog niet geïndexeerd: maak de index met --werk-tekstindex-bij</source>
        <translation>de tekst van de PDF&apos;s is nog niet geïndexeerd: maak de index met --werk-tekstindex-bij</translation>
    </message>
    <message>
        <source>De index van de PDF-tekst is nog niet af: wat nog niet gelezen is, is niet doorzocht (werk hem bij met --werk-tekstindex-bij).</source>
        <translation>De index van de PDF-tekst is nog niet af: wat nog niet gelezen is, is niet doorzocht (werk hem bij met --werk-tekstindex-bij).</translation>
    </message>
    <message>
        <source>De artikels zijn niet doorzocht: %1</source>
        <translation>De artikels zijn niet doorzocht: %1</translation>
    </message>
    <message>
        <source>De tekst van de PDF&apos;s is niet doorzocht: %1</source>
        <translation>De tekst van de PDF&apos;s is niet doorzocht: %1</translation>
    </message>
    <message>
        <source>%1 te lezen.</source>
        <translation>%1 te lezen.</translation>
    </message>
    <message>
        <source>%1 van 1 PDF gelezen</source>
        <translation>%1 van 1 PDF gelezen</translation>
    </message>
    <message>
        <source>%1 van %2 PDF&apos;s gelezen</source>
        <translation>%1 van %2 PDF&apos;s gelezen</translation>
    </message>
    <message>
        <source>Het lezen van de PDF-tekst is gestopt; wat al gelezen was, blijft in de index.</source>
        <translation>Het lezen van de PDF-tekst is gestopt; wat al gelezen was, blijft in de index.</translation>
    </message>
    <message>
        <source>De index van de PDF-tekst was al bij: %1 in de index.</source>
        <translation>De index van de PDF-tekst was al bij: %1 in de index.</translation>
    </message>
    <message>
        <source>De index van de PDF-tekst is bijgewerkt: %1 in de index.</source>
        <translation>De index van de PDF-tekst is bijgewerkt: %1 in de index.</translation>
    </message>
    <message>
        <source>Eén PDF kon niet gelezen worden:</source>
        <translation>Eén PDF kon niet gelezen worden:</translation>
    </message>
    <message>
        <source>%1 PDF&apos;s konden niet gelezen worden:</source>
        <translation>%1 PDF&apos;s konden niet gelezen worden:</translation>
    </message>
    <message>
        <source>De index wordt opnieuw gemaakt.</source>
        <translation>De index wordt opnieuw gemaakt.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Bladert door de index van de PDF-nummers van het fototijdschrift Zemlo.</source>
        <translation>Bladert door de index van de PDF-nummers van het fototijdschrift Zemlo.</translation>
    </message>
    <message>
        <source>Toont deze hulp bij de opdrachtregel en stopt.</source>
        <translation>Toont deze hulp bij de opdrachtregel en stopt.</translation>
    </message>
    <message>
        <source>Toont de versie van het programma en stopt.</source>
        <translation>Toont de versie van het programma en stopt.</translation>
    </message>
    <message>
        <source>archiefmap</source>
        <translation>archiefmap</translation>
    </message>
    <message>
        <source>De map met zemlo_db/zemlo_db.db, wanneer het programma niet in die map gestart wordt.</source>
        <translation>De map met zemlo_db/zemlo_db.db, wanneer het programma niet in die map gestart wordt.</translation>
    </message>
    <message>
        <source>[archiefmap]</source>
        <translation>[archiefmap]</translation>
    </message>
    <message>
        <source>Met --zoek of --werk-tekstindex-bij opent het geen venster en vraagt het niets: een fout staat in het Nederlands op de standaardfout, met afsluitcode 2.</source>
        <translation>Met --zoek of --werk-tekstindex-bij opent het geen venster en vraagt het niets: een fout staat in het Nederlands op de standaardfout, met afsluitcode 2.</translation>
    </message>
    <message>
        <source>Zoekt in het archief zoals &quot;Zoek in het archief&quot;: woorden en hun vormen, &quot;een zin&quot; zoals geschreven, foto* en -zonder. Schrijft elk resultaat op een regel: de verwijzing zoals &quot;Kopieer verwijzing&quot; ze geeft, een tab, en waar het gevonden is. Wat niet doorzocht kon worden, zoals de tekst van de PDF&apos;s zonder index, staat met de reden op de standaardfout. Afsluitcode 0: gevonden, 1: niets gevonden, 2: een fout (geen archief, niets om naar te zoeken, of niets kon doorzocht worden).</source>
        <translation>Zoekt in het archief zoals &quot;Zoek in het archief&quot;: woorden en hun vormen, &quot;een zin&quot; zoals geschreven, foto* en -zonder. Schrijft elk resultaat op een regel: de verwijzing zoals &quot;Kopieer verwijzing&quot; ze geeft, een tab, en waar het gevonden is. Wat niet doorzocht kon worden, zoals de tekst van de PDF&apos;s zonder index, staat met de reden op de standaardfout. Afsluitcode 0: gevonden, 1: niets gevonden, 2: een fout (geen archief, niets om naar te zoeken, of niets kon doorzocht worden).</translation>
    </message>
    <message>
        <source>woorden</source>
        <translation>woorden</translation>
    </message>
    <message>
        <source>Maakt de index van de PDF-tekst of werkt hem bij, zoals &quot;Werk de index bij&quot;, met de voortgang en de PDF&apos;s die niet gelezen konden worden op de standaardfout. Afsluitcode 0: bijgewerkt, ook als niet elke PDF gelezen kon worden, 2: een fout.</source>
        <translation>Maakt de index van de PDF-tekst of werkt hem bij, zoals &quot;Werk de index bij&quot;, met de voortgang en de PDF&apos;s die niet gelezen konden worden op de standaardfout. Afsluitcode 0: bijgewerkt, ook als niet elke PDF gelezen kon worden, 2: een fout.</translation>
    </message>
    <message>
        <source>kies --zoek of --werk-tekstindex-bij, niet allebei.</source>
        <translation>kies --zoek of --werk-tekstindex-bij, niet allebei.</translation>
    </message>
    <message>
        <source>te veel argumenten: %1. Zet de woorden tussen aanhalingstekens.</source>
        <translation>te veel argumenten: %1. Zet de woorden tussen aanhalingstekens.</translation>
    </message>
</context>
<context>
    <name>CoverPage</name>
    <message>
        <source> – PDF beschikbaar</source>
        <translation> – PDF beschikbaar</translation>
    </message>
    <message>
        <source> – geen PDF beschikbaar</source>
        <translation> – geen PDF beschikbaar</translation>
    </message>
    <message>
        <source>GEEN details over index beschikbaar voor: </source>
        <translation>GEEN details over index beschikbaar voor: </translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>De tekstindex &quot;%1&quot;</source>
        <translation>De tekstindex &quot;%1&quot;</translation>
    </message>
    <message>
        <source>De database &quot;%1&quot;</source>
        <translation>De database &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Maak de index opnieuw op de pagina &quot;Zoek in PDF&apos;s&quot;.</source>
        <translation>Maak de index opnieuw op de pagina &quot;Zoek in PDF&apos;s&quot;.</translation>
    </message>
    <message>
        <source>Vraag een nieuwe kopie van het archief.</source>
        <translation>Vraag een nieuwe kopie van het archief.</translation>
    </message>
    <message>
        <source>%1 kan niet geopend worden: het bestand of zijn map ontbreekt, het is een map, of u mag het niet lezen.</source>
        <translation>%1 kan niet geopend worden: het bestand of zijn map ontbreekt, het is een map, of u mag het niet lezen.</translation>
    </message>
    <message>
        <source>Kies de archiefmap (de map met zemlo_db), of controleer de rechten op het bestand.</source>
        <translation>Kies de archiefmap (de map met zemlo_db), of controleer de rechten op het bestand.</translation>
    </message>
    <message>
        <source>Controleer of de map met de instellingen bestaat en of u erin mag schrijven.</source>
        <translation>Controleer of de map met de instellingen bestaat en of u erin mag schrijven.</translation>
    </message>
    <message>
        <source>Het bestand &quot;%1&quot; is geen database: het is beschadigd of van een ander programma.</source>
        <translation>Het bestand &quot;%1&quot; is geen database: het is beschadigd of van een ander programma.</translation>
    </message>
    <message>
        <source>Het bestand &quot;%1&quot; is geen tekstindex van Zemlo Index: het is beschadigd of van een ander programma.</source>
        <translation>Het bestand &quot;%1&quot; is geen tekstindex van Zemlo Index: het is beschadigd of van een ander programma.</translation>
    </message>
    <message>
        <source>%1 is beschadigd.</source>
        <translation>%1 is beschadigd.</translation>
    </message>
    <message>
        <source>%1 vraagt het programma om meer dan lezen, en dat is geweigerd: het leest het archief alleen. Het bestand is aangepast of van een ander programma.</source>
        <translation>%1 vraagt het programma om meer dan lezen, en dat is geweigerd: het leest het archief alleen. Het bestand is aangepast of van een ander programma.</translation>
    </message>
    <message>
        <source>%1 staat op een plaats waar niet geschreven mag worden, en SQLite moet er iets bij schrijven (een journaal- of WAL-bestand).</source>
        <translation>%1 staat op een plaats waar niet geschreven mag worden, en SQLite moet er iets bij schrijven (een journaal- of WAL-bestand).</translation>
    </message>
    <message>
        <source>Kopieer het archief naar een map waarin u mag schrijven.</source>
        <translation>Kopieer het archief naar een map waarin u mag schrijven.</translation>
    </message>
    <message>
        <source>Zorg dat u in de map met de instellingen mag schrijven.</source>
        <translation>Zorg dat u in de map met de instellingen mag schrijven.</translation>
    </message>
    <message>
        <source>%1 kan niet verder gelezen of geschreven worden: de schijf is vol. Maak ruimte vrij (ook in de map voor tijdelijke bestanden) en probeer het opnieuw.</source>
        <translation>%1 kan niet verder gelezen of geschreven worden: de schijf is vol. Maak ruimte vrij (ook in de map voor tijdelijke bestanden) en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>%1 kon niet gelezen of geschreven worden: de schijf, het netwerk of de USB-stick gaf een fout. Controleer de verbinding of de schijf en probeer het opnieuw.</source>
        <translation>%1 kon niet gelezen of geschreven worden: de schijf, het netwerk of de USB-stick gaf een fout. Controleer de verbinding of de schijf en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>%1 is bezet door een ander programma. Wacht tot het klaar is, of sluit het, en probeer het opnieuw.</source>
        <translation>%1 is bezet door een ander programma. Wacht tot het klaar is, of sluit het, en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>%1 kan niet gelezen worden: er is niet genoeg geheugen. Sluit andere programma&apos;s en probeer het opnieuw.</source>
        <translation>%1 kan niet gelezen worden: er is niet genoeg geheugen. Sluit andere programma&apos;s en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>%1 vraagt te veel werk voor deze opdracht; ze is afgebroken. Het bestand is aangepast of beschadigd.</source>
        <translation>%1 vraagt te veel werk voor deze opdracht; ze is afgebroken. Het bestand is aangepast of beschadigd.</translation>
    </message>
    <message>
        <source>%1 is leeg: het bestand ontbrak, of is niet volledig gekopieerd.</source>
        <translation>%1 is leeg: het bestand ontbrak, of is niet volledig gekopieerd.</translation>
    </message>
    <message>
        <source>Kies de archiefmap (de map met zemlo_db), of kopieer het archief opnieuw.</source>
        <translation>Kies de archiefmap (de map met zemlo_db), of kopieer het archief opnieuw.</translation>
    </message>
    <message>
        <source>%1 is geen Zemlo-archief, of een van een andere versie: er ontbreekt een tabel of kolom. Kies de archiefmap (de map met zemlo_db), of vraag een nieuwe kopie van het archief.</source>
        <translation>%1 is geen Zemlo-archief, of een van een andere versie: er ontbreekt een tabel of kolom. Kies de archiefmap (de map met zemlo_db), of vraag een nieuwe kopie van het archief.</translation>
    </message>
    <message>
        <source>%1 is van een andere versie van het programma. Maak de index opnieuw op de pagina &quot;Zoek in PDF&apos;s&quot;.</source>
        <translation>%1 is van een andere versie van het programma. Maak de index opnieuw op de pagina &quot;Zoek in PDF&apos;s&quot;.</translation>
    </message>
    <message>
        <source>%1 kon deze opdracht niet uitvoeren. Gaat het opnieuw mis, dan is het bestand aangepast of beschadigd.</source>
        <translation>%1 kon deze opdracht niet uitvoeren. Gaat het opnieuw mis, dan is het bestand aangepast of beschadigd.</translation>
    </message>
    <message>
        <source>%1 is geen Zemlo-archief, of een van een andere versie: de kolom &quot;%2&quot; ontbreekt. Kies de archiefmap (de map met zemlo_db), of vraag een nieuwe kopie van het archief.</source>
        <translation>%1 is geen Zemlo-archief, of een van een andere versie: de kolom &quot;%2&quot; ontbreekt. Kies de archiefmap (de map met zemlo_db), of vraag een nieuwe kopie van het archief.</translation>
    </message>
</context>
<context>
    <name>DbMessages</name>
    <message>
        <source>Er is geen archief geopend.</source>
        <translation>Er is geen archief geopend.</translation>
    </message>
</context>
<context>
    <name>EntryIndex</name>
    <message>
        <source>De index van de artikels &quot;%1&quot; is van een andere versie van Zemlo Index.</source>
        <translation>De index van de artikels &quot;%1&quot; is van een andere versie van Zemlo Index.</translation>
    </message>
    <message>
        <source>De index van de artikels &quot;%1&quot; kan niet geschreven worden.</source>
        <translation>De index van de artikels &quot;%1&quot; kan niet geschreven worden.</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Zemlo Index</source>
        <translation>Zemlo Index</translation>
    </message>
    <message>
        <source>Fout</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Kies Doorgaan om verder te werken, of Stoppen om het programma te beëindigen.</source>
        <translation>Kies Doorgaan om verder te werken, of Stoppen om het programma te beëindigen.</translation>
    </message>
    <message>
        <source>Doorgaan</source>
        <translation>Doorgaan</translation>
    </message>
    <message>
        <source>Stoppen</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Onbekende fout</source>
        <translation>Onbekende fout</translation>
    </message>
</context>
<context>
    <name>FilterLogic</name>
    <message>
        <source>onderwerp/titel/kortbesch bevat:</source>
        <translation>onderwerp/titel/kortbesch bevat:</translation>
    </message>
    <message>
        <source>titel/kortbeschrijving bevat:</source>
        <translation>titel/kortbeschrijving bevat:</translation>
    </message>
    <message>
        <source>en/of:</source>
        <translation>en/of:</translation>
    </message>
    <message>
        <source>trefwoorden:</source>
        <translation>trefwoorden:</translation>
    </message>
    <message>
        <source>auteur(s):</source>
        <translation>auteur(s):</translation>
    </message>
    <message>
        <source>Fout in SQL-filter
Hermaak eventueel je filter</source>
        <translation>Fout in SQL-filter
Hermaak eventueel je filter</translation>
    </message>
    <message>
        <source>Er is GEEN filter opgesteld</source>
        <translation>Er is GEEN filter opgesteld</translation>
    </message>
    <message>
        <source>Er zijn records gevonden.</source>
        <translation>Er zijn records gevonden.</translation>
    </message>
    <message>
        <source>Er zijn GEEN records gevonden.
Stel een nieuwe filter op of sluit filter-opdracht af</source>
        <translation>Er zijn GEEN records gevonden.
Stel een nieuwe filter op of sluit filter-opdracht af</translation>
    </message>
    <message>
        <source>Ofwel geen records en filter AFSLUITEN
Ofwel heropbouw filter</source>
        <translation>Ofwel geen records en filter AFSLUITEN
Ofwel heropbouw filter</translation>
    </message>
    <message>
        <source>&quot;EN&quot;-voorwaarde werd gebruikt.<byte value="xd"/>
Plaats haakjes &quot;()&quot; op de goede plaats  </source>
        <translation>&quot;EN&quot;-voorwaarde werd gebruikt.<byte value="xd"/>
Plaats haakjes &quot;()&quot; op de goede plaats  </translation>
    </message>
</context>
<context>
    <name>ForumPage</name>
    <message>
        <source>naam</source>
        <translation>naam</translation>
    </message>
    <message>
        <source>pag</source>
        <translation>pag</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Naam</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Nicknaam</source>
        <translation>Nicknaam</translation>
    </message>
    <message>
        <source>Shooting Day</source>
        <translation>Shooting Day</translation>
    </message>
    <message>
        <source>foto-titel</source>
        <translation>foto-titel</translation>
    </message>
    <message>
        <source>GEEN forum-details gevonden</source>
        <translation>GEEN forum-details gevonden</translation>
    </message>
    <message>
        <source>GEEN &apos;shooting-day&apos;-details gevonden</source>
        <translation>GEEN &apos;shooting-day&apos;-details gevonden</translation>
    </message>
</context>
<context>
    <name>FulltextPage</name>
    <message>
        <source>1 treffer</source>
        <translation>1 treffer</translation>
    </message>
    <message>
        <source>%1 treffers</source>
        <translation>%1 treffers</translation>
    </message>
    <message>
        <source>1 nummer</source>
        <translation>1 nummer</translation>
    </message>
    <message>
        <source>%1 nummers</source>
        <translation>%1 nummers</translation>
    </message>
    <message>
        <source>%1 van %2 in %3</source>
        <translation>%1 van %2 in %3</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>Het lezen van de PDF-tekst is gestopt; wat al gelezen was, blijft in de index.</source>
        <translation>Het lezen van de PDF-tekst is gestopt; wat al gelezen was, blijft in de index.</translation>
    </message>
    <message>
        <source>De index van de PDF-tekst is bijgewerkt.</source>
        <translation>De index van de PDF-tekst is bijgewerkt.</translation>
    </message>
    <message>
        <source>één PDF kon</source>
        <translation>één PDF kon</translation>
    </message>
    <message>
        <source>%1 PDF&apos;s konden</source>
        <translation>%1 PDF&apos;s konden</translation>
    </message>
    <message>
        <source>De index van de PDF-tekst is bijgewerkt; %1 niet gelezen worden (zie &quot;Zoek in PDF&apos;s&quot;).</source>
        <translation>De index van de PDF-tekst is bijgewerkt; %1 niet gelezen worden (zie &quot;Zoek in PDF&apos;s&quot;).</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Pagina</source>
        <translation>Pagina</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Tekst</translation>
    </message>
    <message>
        <source>Onderwerp</source>
        <translation>Onderwerp</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Auteurs</source>
        <translation>Auteurs</translation>
    </message>
    <message>
        <source>Tekst van de PDF&apos;s:</source>
        <translation>Tekst van de PDF&apos;s:</translation>
    </message>
    <message>
        <source>%v van %m</source>
        <translation>%v van %m</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stop het lezen; wat al gelezen is, blijft in de index</source>
        <translation>Stop het lezen; wat al gelezen is, blijft in de index</translation>
    </message>
    <message>
        <source>De PDF&apos;s zijn in de Setup als niet beschikbaar aangeduid; zoeken in hun tekst kan pas wanneer ze beschikbaar zijn.</source>
        <translation>De PDF&apos;s zijn in de Setup als niet beschikbaar aangeduid; zoeken in hun tekst kan pas wanneer ze beschikbaar zijn.</translation>
    </message>
    <message>
        <source>Er is geen PDF-map ingesteld, of ze bestaat niet: kies de map met de PDF&apos;s op de pagina Setup.</source>
        <translation>Er is geen PDF-map ingesteld, of ze bestaat niet: kies de map met de PDF&apos;s op de pagina Setup.</translation>
    </message>
    <message>
        <source>De tekst van de PDF&apos;s wordt gelezen (zie onderaan het venster); wat al gelezen is, kan al doorzocht worden.</source>
        <translation>De tekst van de PDF&apos;s wordt gelezen (zie onderaan het venster); wat al gelezen is, kan al doorzocht worden.</translation>
    </message>
    <message>
        <source>Maak de index opnieuw om weer in de PDF&apos;s te kunnen zoeken.</source>
        <translation>Maak de index opnieuw om weer in de PDF&apos;s te kunnen zoeken.</translation>
    </message>
    <message>
        <source>Maak de index opnieuw</source>
        <translation>Maak de index opnieuw</translation>
    </message>
    <message>
        <source>De tekst van de PDF&apos;s is nog niet geïndexeerd. Maak de index om erin te zoeken: hij wordt op de achtergrond gemaakt, het programma blijft intussen bruikbaar.</source>
        <translation>De tekst van de PDF&apos;s is nog niet geïndexeerd. Maak de index om erin te zoeken: hij wordt op de achtergrond gemaakt, het programma blijft intussen bruikbaar.</translation>
    </message>
    <message>
        <source>Maak de index</source>
        <translation>Maak de index</translation>
    </message>
    <message>
        <source>De index van de PDF-tekst is nog niet af: maak hem verder om in alle PDF&apos;s te zoeken.</source>
        <translation>De index van de PDF-tekst is nog niet af: maak hem verder om in alle PDF&apos;s te zoeken.</translation>
    </message>
    <message>
        <source>1 PDF in de index.</source>
        <translation>1 PDF in de index.</translation>
    </message>
    <message>
        <source>%1 PDF&apos;s in de index.</source>
        <translation>%1 PDF&apos;s in de index.</translation>
    </message>
    <message>
        <source>Werk de index bij</source>
        <translation>Werk de index bij</translation>
    </message>
    <message>
        <source>Eén PDF kon niet gelezen worden:</source>
        <translation>Eén PDF kon niet gelezen worden:</translation>
    </message>
    <message>
        <source>%1 PDF&apos;s konden niet gelezen worden:</source>
        <translation>%1 PDF&apos;s konden niet gelezen worden:</translation>
    </message>
    <message>
        <source>buiten de index</source>
        <translation>buiten de index</translation>
    </message>
    <message>
        <source>%1 staat niet meer in de PDF-map (%2); werk de index bij.</source>
        <translation>%1 staat niet meer in de PDF-map (%2); werk de index bij.</translation>
    </message>
    <message>
        <source>Open op pagina %1</source>
        <translation>Open op pagina %1</translation>
    </message>
    <message>
        <source>Toon index van dit nummer</source>
        <translation>Toon index van dit nummer</translation>
    </message>
    <message>
        <source>Leest elke PDF die niet gelezen kon worden opnieuw, ook als hij niet veranderd is</source>
        <translation>Leest elke PDF die niet gelezen kon worden opnieuw, ook als hij niet veranderd is</translation>
    </message>
    <message>
        <source>de tekst van de PDF&apos;s is nog niet geïndexeerd (zie &quot;Zoek in PDF&apos;s&quot;)</source>
        <translation>de tekst van de PDF&apos;s is nog niet geïndexeerd (zie &quot;Zoek in PDF&apos;s&quot;)</translation>
    </message>
</context>
<context>
    <name>IndexBuilder</name>
    <message>
        <source>Het leesprogramma &quot;%1&quot; kan niet gestart worden: %2</source>
        <translation>Het leesprogramma &quot;%1&quot; kan niet gestart worden: %2</translation>
    </message>
</context>
<context>
    <name>IndexGridService</name>
    <message>
        <source>Cover</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>deel</source>
        <translation>deel</translation>
    </message>
    <message>
        <source>Pag.</source>
        <translation>Pag.</translation>
    </message>
    <message>
        <source>Onderwerp</source>
        <translation>Onderwerp</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Beschrijving</source>
        <translation>Beschrijving</translation>
    </message>
    <message>
        <source>Tag(s)</source>
        <translation>Tag(s)</translation>
    </message>
    <message>
        <source>Auteur(s)</source>
        <translation>Auteur(s)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open op pagina %1</source>
        <translation>Open op pagina %1</translation>
    </message>
    <message>
        <source>Toon index van dit nummer</source>
        <translation>Toon index van dit nummer</translation>
    </message>
    <message>
        <source>Kopieer verwijzing</source>
        <translation>Kopieer verwijzing</translation>
    </message>
</context>
<context>
    <name>IndexPage</name>
    <message>
        <source>Zoek:</source>
        <translation>Zoek:</translation>
    </message>
    <message>
        <source>titel, onderwerp, beschrijving, trefwoord of auteur</source>
        <translation>titel, onderwerp, beschrijving, trefwoord of auteur</translation>
    </message>
    <message>
        <source> artikel</source>
        <translation> artikel</translation>
    </message>
    <message>
        <source> artikels</source>
        <translation> artikels</translation>
    </message>
    <message>
        <source>%1 van %2 voor &quot;%3&quot;</source>
        <translation>%1 van %2 voor &quot;%3&quot;</translation>
    </message>
    <message>
        <source>, filter actief</source>
        <translation>, filter actief</translation>
    </message>
    <message>
        <source>ALLES</source>
        <translation>ALLES</translation>
    </message>
</context>
<context>
    <name>NoArchivePanel</name>
    <message>
        <source>Er is geen archief geopend. Kies de archiefmap: de map met zemlo_db, waarin zemlo_db.db staat.</source>
        <translation>Er is geen archief geopend. Kies de archiefmap: de map met zemlo_db, waarin zemlo_db.db staat.</translation>
    </message>
    <message>
        <source>Kies archiefmap…</source>
        <translation>Kies archiefmap…</translation>
    </message>
</context>
<context>
    <name>PdfOpen</name>
    <message>
        <source>De PDF-lezer &quot;%1&quot; is een batchbestand (.bat of .cmd) en wordt niet gestart; kies het programma van de PDF-lezer zelf</source>
        <translation>De PDF-lezer &quot;%1&quot; is een batchbestand (.bat of .cmd) en wordt niet gestart; kies het programma van de PDF-lezer zelf</translation>
    </message>
    <message>
        <source>De PDF-lezer &quot;%1&quot; kon niet gestart worden: %2</source>
        <translation>De PDF-lezer &quot;%1&quot; kon niet gestart worden: %2</translation>
    </message>
    <message>
        <source>%1 wordt geopend</source>
        <translation>%1 wordt geopend</translation>
    </message>
    <message>
        <source>%1 wordt geopend op pagina %2</source>
        <translation>%1 wordt geopend op pagina %2</translation>
    </message>
    <message>
        <source>De PDF van %1 staat niet in de PDF-map (%2).</source>
        <translation>De PDF van %1 staat niet in de PDF-map (%2).</translation>
    </message>
</context>
<context>
    <name>PdfViewer</name>
    <message>
        <source>Pagina %1 staat niet in dit bestand van %2 pagina&apos;s; de laatste pagina wordt getoond.</source>
        <translation>Pagina %1 staat niet in dit bestand van %2 pagina&apos;s; de laatste pagina wordt getoond.</translation>
    </message>
    <message>
        <source>Zoeken…</source>
        <translation>Zoeken…</translation>
    </message>
    <message>
        <source>Zoeken… %1</source>
        <translation>Zoeken… %1</translation>
    </message>
    <message>
        <source>Zoeken gestopt</source>
        <translation>Zoeken gestopt</translation>
    </message>
    <message>
        <source>Zoeken gestopt: %1</source>
        <translation>Zoeken gestopt: %1</translation>
    </message>
    <message>
        <source>van %1</source>
        <translation>van %1</translation>
    </message>
    <message>
        <source>Nog niets gelezen</source>
        <translation>Nog niets gelezen</translation>
    </message>
    <message>
        <source>Het PDF-bestand &quot;%1&quot; is beveiligd met een wachtwoord. Wachtwoord:</source>
        <translation>Het PDF-bestand &quot;%1&quot; is beveiligd met een wachtwoord. Wachtwoord:</translation>
    </message>
    <message>
        <source>Het wachtwoord klopt niet. Wachtwoord van &quot;%1&quot;:</source>
        <translation>Het wachtwoord klopt niet. Wachtwoord van &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>Kopieer tekst</source>
        <translation>Kopieer tekst</translation>
    </message>
    <message>
        <source>Kopieer verwijzing</source>
        <translation>Kopieer verwijzing</translation>
    </message>
    <message>
        <source>Afdrukken kon niet beginnen.</source>
        <translation>Afdrukken kon niet beginnen.</translation>
    </message>
</context>
<context>
    <name>SettingsFormat</name>
    <message>
        <source>Instellingenbestand</source>
        <translation>Instellingenbestand</translation>
    </message>
    <message>
        <source>Instellingenbestand &quot;%1&quot;</source>
        <translation>Instellingenbestand &quot;%1&quot;</translation>
    </message>
    <message>
        <source> is onvolledig: regel %1 ontbreekt</source>
        <translation> is onvolledig: regel %1 ontbreekt</translation>
    </message>
    <message>
        <source>, regel %1: &quot;%2&quot; is geen geheel getal</source>
        <translation>, regel %1: &quot;%2&quot; is geen geheel getal</translation>
    </message>
    <message>
        <source> is geen gewoon bestand</source>
        <translation> is geen gewoon bestand</translation>
    </message>
    <message>
        <source>Kan %1 niet lezen: %2</source>
        <translation>Kan %1 niet lezen: %2</translation>
    </message>
    <message>
        <source>Kan %1 niet schrijven: %2</source>
        <translation>Kan %1 niet schrijven: %2</translation>
    </message>
    <message>
        <source>er is geen ruimte meer op de schijf</source>
        <translation>er is geen ruimte meer op de schijf</translation>
    </message>
    <message>
        <source>de schijfruimte die u toekomt is op</source>
        <translation>de schijfruimte die u toekomt is op</translation>
    </message>
    <message>
        <source>het bestand wordt groter dan toegestaan</source>
        <translation>het bestand wordt groter dan toegestaan</translation>
    </message>
    <message>
        <source>toegang geweigerd</source>
        <translation>toegang geweigerd</translation>
    </message>
    <message>
        <source>de bewerking is niet toegestaan</source>
        <translation>de bewerking is niet toegestaan</translation>
    </message>
    <message>
        <source>het bestandssysteem is alleen-lezen</source>
        <translation>het bestandssysteem is alleen-lezen</translation>
    </message>
    <message>
        <source>het bestand of de map bestaat niet</source>
        <translation>het bestand of de map bestaat niet</translation>
    </message>
    <message>
        <source>een deel van het pad is geen map</source>
        <translation>een deel van het pad is geen map</translation>
    </message>
    <message>
        <source>het is een map</source>
        <translation>het is een map</translation>
    </message>
    <message>
        <source>de naam is te lang</source>
        <translation>de naam is te lang</translation>
    </message>
    <message>
        <source>invoer-/uitvoerfout van het apparaat</source>
        <translation>invoer-/uitvoerfout van het apparaat</translation>
    </message>
    <message>
        <source>er zijn te veel bestanden open</source>
        <translation>er zijn te veel bestanden open</translation>
    </message>
    <message>
        <source>het apparaat of bestand is bezet</source>
        <translation>het apparaat of bestand is bezet</translation>
    </message>
    <message>
        <source>het bestand is in gebruik</source>
        <translation>het bestand is in gebruik</translation>
    </message>
    <message>
        <source>te veel symbolische koppelingen</source>
        <translation>te veel symbolische koppelingen</translation>
    </message>
    <message>
        <source>het programma kan niet starten</source>
        <translation>het programma kan niet starten</translation>
    </message>
    <message>
        <source>fout bij het lezen</source>
        <translation>fout bij het lezen</translation>
    </message>
    <message>
        <source>fout bij het schrijven</source>
        <translation>fout bij het schrijven</translation>
    </message>
    <message>
        <source>onherstelbare fout</source>
        <translation>onherstelbare fout</translation>
    </message>
    <message>
        <source>onvoldoende ruimte of geheugen</source>
        <translation>onvoldoende ruimte of geheugen</translation>
    </message>
    <message>
        <source>het bestand kan niet worden geopend</source>
        <translation>het bestand kan niet worden geopend</translation>
    </message>
    <message>
        <source>de bewerking is afgebroken</source>
        <translation>de bewerking is afgebroken</translation>
    </message>
    <message>
        <source>de tijd is verstreken</source>
        <translation>de tijd is verstreken</translation>
    </message>
    <message>
        <source>het bestand kan niet worden verwijderd</source>
        <translation>het bestand kan niet worden verwijderd</translation>
    </message>
    <message>
        <source>het bestand kan niet worden hernoemd</source>
        <translation>het bestand kan niet worden hernoemd</translation>
    </message>
    <message>
        <source>de positie in het bestand kan niet worden gezet</source>
        <translation>de positie in het bestand kan niet worden gezet</translation>
    </message>
    <message>
        <source>de grootte van het bestand kan niet worden gewijzigd</source>
        <translation>de grootte van het bestand kan niet worden gewijzigd</translation>
    </message>
    <message>
        <source>de rechten van het bestand kunnen niet worden gewijzigd</source>
        <translation>de rechten van het bestand kunnen niet worden gewijzigd</translation>
    </message>
    <message>
        <source>het bestand kan niet worden gekopieerd</source>
        <translation>het bestand kan niet worden gekopieerd</translation>
    </message>
    <message>
        <source>onbekende fout</source>
        <translation>onbekende fout</translation>
    </message>
</context>
<context>
    <name>SetupPage</name>
    <message>
        <source>Kies een bestand in de map van de Zemlo-pdf&apos;s</source>
        <translation>Kies een bestand in de map van de Zemlo-pdf&apos;s</translation>
    </message>
    <message>
        <source>Zemlo-pdf (%1)</source>
        <translation>Zemlo-pdf (%1)</translation>
    </message>
    <message>
        <source>Alle bestanden (%1)</source>
        <translation>Alle bestanden (%1)</translation>
    </message>
    <message>
        <source>Zoek jouw PDF-lezer</source>
        <translation>Zoek jouw PDF-lezer</translation>
    </message>
    <message>
        <source>Windows-executable (%1)</source>
        <translation>Windows-executable (%1)</translation>
    </message>
    <message>
        <source>Mac-executable (%1)</source>
        <translation>Mac-executable (%1)</translation>
    </message>
    <message>
        <source>Setup is bewaard</source>
        <translation>Setup is bewaard</translation>
    </message>
    <message>
        <source>Kies de Zemlo-pdf&apos;s om te kopiëren en te hernoemen</source>
        <translation>Kies de Zemlo-pdf&apos;s om te kopiëren en te hernoemen</translation>
    </message>
    <message>
        <source> Zemlo-pdf&apos;s werden gekopieerd en hernoemd

naar

</source>
        <translation> Zemlo-pdf&apos;s werden gekopieerd en hernoemd

naar

</translation>
    </message>
    <message>
        <source>Niet gekopieerd (fout bij het kopiëren naar %1):

%2</source>
        <translation>Niet gekopieerd (fout bij het kopiëren naar %1):

%2</translation>
    </message>
    <message>
        <source>Geen archief geopend</source>
        <translation>Geen archief geopend</translation>
    </message>
</context>
<context>
    <name>TIndex_overzicht</name>
    <message>
        <source>GEEN details over index beschikbaar voor: </source>
        <translation>GEEN details over index beschikbaar voor: </translation>
    </message>
</context>
<context>
    <name>TextIndex</name>
    <message>
        <source>Typ een woord om naar te zoeken.</source>
        <translation>Typ een woord om naar te zoeken.</translation>
    </message>
    <message>
        <source>Alleen woorden met een minteken: typ ook een woord om naar te zoeken.</source>
        <translation>Alleen woorden met een minteken: typ ook een woord om naar te zoeken.</translation>
    </message>
    <message>
        <source>Het bestand &quot;%1&quot; is geen tekstindex van Zemlo Index (het is beschadigd of van een ander programma).</source>
        <translation>Het bestand &quot;%1&quot; is geen tekstindex van Zemlo Index (het is beschadigd of van een ander programma).</translation>
    </message>
    <message>
        <source>De tekstindex &quot;%1&quot; is geen bestand.</source>
        <translation>De tekstindex &quot;%1&quot; is geen bestand.</translation>
    </message>
    <message>
        <source>De map van de tekstindex &quot;%1&quot; kan niet gemaakt worden.</source>
        <translation>De map van de tekstindex &quot;%1&quot; kan niet gemaakt worden.</translation>
    </message>
    <message>
        <source>geen geheugen</source>
        <translation>geen geheugen</translation>
    </message>
    <message>
        <source>De tekstindex &quot;%1&quot; kan niet geopend worden: %2</source>
        <translation>De tekstindex &quot;%1&quot; kan niet geopend worden: %2</translation>
    </message>
    <message>
        <source>De tekstindex &quot;%1&quot; is gemaakt door een nieuwere versie van Zemlo Index.</source>
        <translation>De tekstindex &quot;%1&quot; is gemaakt door een nieuwere versie van Zemlo Index.</translation>
    </message>
    <message>
        <source>De tekstindex &quot;%1&quot; kan niet verwijderd worden.</source>
        <translation>De tekstindex &quot;%1&quot; kan niet verwijderd worden.</translation>
    </message>
    <message>
        <source>een koppeling naar een bestand dat er niet is</source>
        <translation>een koppeling naar een bestand dat er niet is</translation>
    </message>
    <message>
        <source>een koppeling naar een map, niet naar een PDF-bestand</source>
        <translation>een koppeling naar een map, niet naar een PDF-bestand</translation>
    </message>
    <message>
        <source>geen gewoon bestand</source>
        <translation>geen gewoon bestand</translation>
    </message>
    <message>
        <source>een map, geen PDF-bestand</source>
        <translation>een map, geen PDF-bestand</translation>
    </message>
    <message>
        <source>de naam is geen geldige tekst (UTF-8); geef het bestand een andere naam</source>
        <translation>de naam is geen geldige tekst (UTF-8); geef het bestand een andere naam</translation>
    </message>
    <message>
        <source>De tekstindex &quot;%1&quot; is gemaakt door een vorige versie van Zemlo Index en wordt opnieuw gemaakt.</source>
        <translation>De tekstindex &quot;%1&quot; is gemaakt door een vorige versie van Zemlo Index en wordt opnieuw gemaakt.</translation>
    </message>
</context>
<context>
    <name>TextProblem</name>
    <message>
        <source>kan niet gelezen worden</source>
        <translation>kan niet gelezen worden</translation>
    </message>
    <message>
        <source>beschadigd of geen PDF-bestand</source>
        <translation>beschadigd of geen PDF-bestand</translation>
    </message>
    <message>
        <source>beveiligd met een wachtwoord</source>
        <translation>beveiligd met een wachtwoord</translation>
    </message>
    <message>
        <source>heeft geen pagina&apos;s</source>
        <translation>heeft geen pagina&apos;s</translation>
    </message>
    <message>
        <source>geen gewoon bestand</source>
        <translation>geen gewoon bestand</translation>
    </message>
    <message>
        <source>te lang bezig (meer dan %1 s)</source>
        <translation>te lang bezig (meer dan %1 s)</translation>
    </message>
    <message>
        <source>het leesprogramma stopte onverwacht</source>
        <translation>het leesprogramma stopte onverwacht</translation>
    </message>
    <message>
        <source>het leesprogramma gaf een onleesbaar antwoord</source>
        <translation>het leesprogramma gaf een onleesbaar antwoord</translation>
    </message>
    <message>
        <source>te groot om te lezen</source>
        <translation>te groot om te lezen</translation>
    </message>
</context>
<context>
    <name>Tfilterform</name>
    <message>
        <source>Het filter kan niet uitgevoerd worden: de database begrijpt de opdracht niet. Verbeter het filter (kijk vooral naar de haakjes).</source>
        <translation>Het filter kan niet uitgevoerd worden: de database begrijpt de opdracht niet. Verbeter het filter (kijk vooral naar de haakjes).</translation>
    </message>
</context>
<context>
    <name>Tzemlo_index_input</name>
    <message>
        <source>De vensterindeling is niet bewaard.
</source>
        <translation>De vensterindeling is niet bewaard.
</translation>
    </message>
    <message>
        <source>Zoek in het archief</source>
        <translation>Zoek in het archief</translation>
    </message>
    <message>
        <source>Geen archief geopend</source>
        <translation>Geen archief geopend</translation>
    </message>
</context>
<context>
    <name>ViewerLogic</name>
    <message>
        <source>%1 - pagina %2 van %3</source>
        <translation>%1 - pagina %2 van %3</translation>
    </message>
    <message>
        <source>Niet gevonden</source>
        <translation>Niet gevonden</translation>
    </message>
    <message>
        <source>1 treffer</source>
        <translation>1 treffer</translation>
    </message>
    <message>
        <source>%1 treffers</source>
        <translation>%1 treffers</translation>
    </message>
    <message>
        <source> (%1 van %2)</source>
        <translation> (%1 van %2)</translation>
    </message>
    <message>
        <source>Het PDF-bestand &quot;%1&quot; </source>
        <translation>Het PDF-bestand &quot;%1&quot; </translation>
    </message>
    <message>
        <source>bestaat niet.</source>
        <translation>bestaat niet.</translation>
    </message>
    <message>
        <source>kan niet gelezen worden.</source>
        <translation>kan niet gelezen worden.</translation>
    </message>
    <message>
        <source>is beschadigd of geen PDF-bestand.</source>
        <translation>is beschadigd of geen PDF-bestand.</translation>
    </message>
    <message>
        <source>is beveiligd met een wachtwoord en kan niet getoond worden.</source>
        <translation>is beveiligd met een wachtwoord en kan niet getoond worden.</translation>
    </message>
    <message>
        <source>heeft geen pagina&apos;s.</source>
        <translation>heeft geen pagina&apos;s.</translation>
    </message>
    <message>
        <source>, regel %1: %2 ligt niet tussen %3 en %4</source>
        <translation>, regel %1: %2 ligt niet tussen %3 en %4</translation>
    </message>
    <message>
        <source>, regel %1: geen plaats om verder te lezen</source>
        <translation>, regel %1: geen plaats om verder te lezen</translation>
    </message>
    <message>
        <source>%1, p. %2</source>
        <translation>%1, p. %2</translation>
    </message>
</context>
<context>
    <name>cover_page</name>
    <message>
        <source>Index van:
    -    Zemlo Special 1...3
    -    Zemlo  1...#</source>
        <translation>Index van:
    -    Zemlo Special 1...3
    -    Zemlo  1...#</translation>
    </message>
    <message>
        <source>Popup bij aanklikken cover</source>
        <translation>Popup bij aanklikken cover</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>Open document</translation>
    </message>
    <message>
        <source>Toon index </source>
        <translation>Toon index </translation>
    </message>
    <message>
        <source>Covers</source>
        <translation>Covers</translation>
    </message>
</context>
<context>
    <name>forum_page</name>
    <message>
        <source>TramVelde Forum</source>
        <translation>TramVelde Forum</translation>
    </message>
    <message>
        <source>Forumleden vernoemd in een &apos;interview&apos;, &apos;forum&apos;, ...</source>
        <translation>Forumleden vernoemd in een &apos;interview&apos;, &apos;forum&apos;, ...</translation>
    </message>
    <message>
        <source>*-gemerkt. Zemlo-pdf is niet beschikbaar</source>
        <translation>*-gemerkt. Zemlo-pdf is niet beschikbaar</translation>
    </message>
    <message>
        <source>Shooting day</source>
        <translation>Shooting day</translation>
    </message>
    <message>
        <source>Forumleden die deelnamen aan een Shooting Day</source>
        <translation>Forumleden die deelnamen aan een Shooting Day</translation>
    </message>
</context>
<context>
    <name>fulltext_page</name>
    <message>
        <source>&amp;Zoek in de PDF&apos;s:</source>
        <translation>&amp;Zoek in de PDF&apos;s:</translation>
    </message>
    <message>
        <source>woorden, &quot;een zin&quot;, foto* of -zonder (Enter zoekt)</source>
        <translation>woorden, &quot;een zin&quot;, foto* of -zonder (Enter zoekt)</translation>
    </message>
    <message>
        <source>Zoek</source>
        <translation>Zoek</translation>
    </message>
    <message>
        <source>Meest relevant eerst</source>
        <translation>Meest relevant eerst</translation>
    </message>
    <message>
        <source>Nieuwste nummer eerst</source>
        <translation>Nieuwste nummer eerst</translation>
    </message>
    <message>
        <source>Maak de index</source>
        <translation>Maak de index</translation>
    </message>
    <message>
        <source>Lees mislukte PDF&apos;s opnieuw</source>
        <translation>Lees mislukte PDF&apos;s opnieuw</translation>
    </message>
</context>
<context>
    <name>issue_index_page</name>
    <message>
        <source>Fontgrootte</source>
        <translation>Fontgrootte</translation>
    </message>
    <message>
        <source>Fontgrootte:</source>
        <translation>Fontgrootte:</translation>
    </message>
    <message>
        <source>Herteken indexgrid</source>
        <translation>Herteken indexgrid</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Zemlo niet gevonden</source>
        <translation>Zemlo niet gevonden</translation>
    </message>
    <message>
        <source>Nummers</source>
        <translation>Nummers</translation>
    </message>
    <message>
        <source>Index van het gekozen nummer</source>
        <translation>Index van het gekozen nummer</translation>
    </message>
</context>
<context>
    <name>pdf_viewer</name>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Paginabreedte</source>
        <translation>Paginabreedte</translation>
    </message>
    <message>
        <source>↔</source>
        <translation>↔</translation>
    </message>
    <message>
        <source>Hele pagina</source>
        <translation>Hele pagina</translation>
    </message>
    <message>
        <source>▯</source>
        <translation>▯</translation>
    </message>
    <message>
        <source>Inzoomen</source>
        <translation>Inzoomen</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Uitzoomen</source>
        <translation>Uitzoomen</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>Zoeken (Ctrl+F)</source>
        <translation>Zoeken (Ctrl+F)</translation>
    </message>
    <message>
        <source>Vorige</source>
        <translation>Vorige</translation>
    </message>
    <message>
        <source>Volgende</source>
        <translation>Volgende</translation>
    </message>
    <message>
        <source>pagina</source>
        <translation>pagina</translation>
    </message>
    <message>
        <source>Ga naar pagina (Ctrl+G)</source>
        <translation>Ga naar pagina (Ctrl+G)</translation>
    </message>
    <message>
        <source>Vorig artikel (Ctrl+PgUp)</source>
        <translation>Vorig artikel (Ctrl+PgUp)</translation>
    </message>
    <message>
        <source>Volgend artikel (Ctrl+PgDown)</source>
        <translation>Volgend artikel (Ctrl+PgDown)</translation>
    </message>
    <message>
        <source>Vorig nummer (Ctrl+Shift+PgUp)</source>
        <translation>Vorig nummer (Ctrl+Shift+PgUp)</translation>
    </message>
    <message>
        <source>Volgend nummer (Ctrl+Shift+PgDown)</source>
        <translation>Volgend nummer (Ctrl+Shift+PgDown)</translation>
    </message>
    <message>
        <source>Doorlopend</source>
        <translation>Doorlopend</translation>
    </message>
    <message>
        <source>☰</source>
        <translation>☰</translation>
    </message>
    <message>
        <source>Onlangs gelezen</source>
        <translation>Onlangs gelezen</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Twee pagina&apos;s naast elkaar</source>
        <translation>Twee pagina&apos;s naast elkaar</translation>
    </message>
    <message>
        <source>▯▯</source>
        <translation>▯▯</translation>
    </message>
    <message>
        <source>‹ Artikel</source>
        <translation>‹ Artikel</translation>
    </message>
    <message>
        <source>Artikel ›</source>
        <translation>Artikel ›</translation>
    </message>
    <message>
        <source>« Nummer</source>
        <translation>« Nummer</translation>
    </message>
    <message>
        <source>Nummer »</source>
        <translation>Nummer »</translation>
    </message>
    <message>
        <source>Afdrukken (Ctrl+P)</source>
        <translation>Afdrukken (Ctrl+P)</translation>
    </message>
    <message>
        <source>Afdrukken…</source>
        <translation>Afdrukken…</translation>
    </message>
    <message>
        <source>Inhoud</source>
        <translation>Inhoud</translation>
    </message>
    <message>
        <source>Pagina&apos;s</source>
        <translation>Pagina&apos;s</translation>
    </message>
</context>
<context>
    <name>search_index_page</name>
    <message>
        <source>Maak filter</source>
        <translation>Maak filter</translation>
    </message>
    <message>
        <source>Wis filter</source>
        <translation>Wis filter</translation>
    </message>
    <message>
        <source>Volgorde:</source>
        <translation>Volgorde:</translation>
    </message>
    <message>
        <source>  aflopend</source>
        <translation>  aflopend</translation>
    </message>
    <message>
        <source>  oplopend</source>
        <translation>  oplopend</translation>
    </message>
    <message>
        <source>Herteken indexgrid</source>
        <translation>Herteken indexgrid</translation>
    </message>
    <message>
        <source>Fontgrootte:</source>
        <translation>Fontgrootte:</translation>
    </message>
    <message>
        <source>Index van alle artikels</source>
        <translation>Index van alle artikels</translation>
    </message>
</context>
<context>
    <name>setup_page</name>
    <message>
        <source>Zemlo&apos;s consulteerbaar (beschikbaar) ?</source>
        <translation>Zemlo&apos;s consulteerbaar (beschikbaar) ?</translation>
    </message>
    <message>
        <source>  -  PDF(&apos;s) zijn beschikbaar</source>
        <translation>  -  PDF(&apos;s) zijn beschikbaar</translation>
    </message>
    <message>
        <source>  -  PDF(&apos;s) zijn  NIET  beschikbaar</source>
        <translation>  -  PDF(&apos;s) zijn  NIET  beschikbaar</translation>
    </message>
    <message>
        <source>PDF openen met</source>
        <translation>PDF openen met</translation>
    </message>
    <message>
        <source>Ingebouwde PDF-weergave</source>
        <translation>Ingebouwde PDF-weergave</translation>
    </message>
    <message>
        <source>Externe PDF-lezer</source>
        <translation>Externe PDF-lezer</translation>
    </message>
    <message>
        <source>Opslagplaats van Zemlo-pdf</source>
        <translation>Opslagplaats van Zemlo-pdf</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>PDF-lezer:
 - Map
 - Programma</source>
        <translation>PDF-lezer:
 - Map
 - Programma</translation>
    </message>
    <message>
        <source>PDF-lezer</source>
        <translation>PDF-lezer</translation>
    </message>
    <message>
        <source>Dubbelklik om explorer te openen
Zoek jouw pdf-reader-programma op en open het.
Dit is nodig indien je de PDF kunnen ophalen op de betrokken pagina</source>
        <translation>Dubbelklik om explorer te openen
Zoek jouw pdf-reader-programma op en open het.
Dit is nodig indien je de PDF kunnen ophalen op de betrokken pagina</translation>
    </message>
    <message>
        <source>commandline parameter

  -  Zonder pagina vermelding


  -  Met pagina vermelding
       #### is referentie paginanr</source>
        <translation>commandline parameter

  -  Zonder pagina vermelding


  -  Met pagina vermelding
       #### is referentie paginanr</translation>
    </message>
    <message>
        <source>Opdracht zonder pagina</source>
        <translation>Opdracht zonder pagina</translation>
    </message>
    <message>
        <source>Opdracht met pagina</source>
        <translation>Opdracht met pagina</translation>
    </message>
    <message>
        <source>bv: Acrobatreader

  -  Zonder pagina:

  -  Met pagina  </source>
        <translation>bv: Acrobatreader

  -  Zonder pagina:

  -  Met pagina  </translation>
    </message>
    <message>
        <source>bv: (Portable) Sumatrareader

  -  Zonder pagina:

  -  Met pagina  </source>
        <translation>bv: (Portable) Sumatrareader

  -  Zonder pagina:

  -  Met pagina  </translation>
    </message>
    <message>
        <source>bv: Okular, Evince, zathura

  -  Zonder pagina:

  -  Met pagina  </source>
        <translation>bv: Okular, Evince, zathura

  -  Zonder pagina:

  -  Met pagina  </translation>
    </message>
    <message>
        <source>Okular, Evince en zathura</source>
        <translation>Okular, Evince en zathura</translation>
    </message>
    <message>
        <source>Okular</source>
        <translation>Okular</translation>
    </message>
    <message>
        <source>Evince: -i is de pagina in het bestand (-p zou het gedrukte paginalabel zijn)</source>
        <translation>Evince: -i is de pagina in het bestand (-p zou het gedrukte paginalabel zijn)</translation>
    </message>
    <message>
        <source>Evince</source>
        <translation>Evince</translation>
    </message>
    <message>
        <source>zathura</source>
        <translation>zathura</translation>
    </message>
    <message>
        <source>Bewaar Setup</source>
        <translation>Bewaar Setup</translation>
    </message>
    <message>
        <source>Test PDF-reader</source>
        <translation>Test PDF-reader</translation>
    </message>
    <message>
        <source>Test PDF-reader op pagina 10</source>
        <translation>Test PDF-reader op pagina 10</translation>
    </message>
    <message>
        <source>Kopieer en hernoem Zemlo-PDF&apos;s</source>
        <translation>Kopieer en hernoem Zemlo-PDF&apos;s</translation>
    </message>
    <message>
        <source>Verloop van het kopiëren</source>
        <translation>Verloop van het kopiëren</translation>
    </message>
    <message>
        <source>Archief</source>
        <translation>Archief</translation>
    </message>
    <message>
        <source>Kies archiefmap…</source>
        <translation>Kies archiefmap…</translation>
    </message>
</context>
<context>
    <name>zemlo::ArchiveResultModel</name>
    <message>
        <source>Nummer</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Pag.</source>
        <translation>Pag.</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Auteurs</source>
        <translation>Auteurs</translation>
    </message>
    <message>
        <source>Gevonden</source>
        <translation>Gevonden</translation>
    </message>
    <message>
        <source>Onderwerp</source>
        <translation>Onderwerp</translation>
    </message>
    <message>
        <source>Trefwoorden</source>
        <translation>Trefwoorden</translation>
    </message>
    <message>
        <source>Beschrijving</source>
        <translation>Beschrijving</translation>
    </message>
</context>
<context>
    <name>zemlo_index_01</name>
    <message>
        <source>Zemlo Index Build 0025</source>
        <translation>Zemlo Index Build 0025</translation>
    </message>
    <message>
        <source>Cover_view</source>
        <translation>Cover_view</translation>
    </message>
    <message>
        <source>Zemlo-index (filter)</source>
        <translation>Zemlo-index (filter)</translation>
    </message>
    <message>
        <source>Zemlo_index</source>
        <translation>Zemlo_index</translation>
    </message>
    <message>
        <source>Zoek in PDF&apos;s</source>
        <translation>Zoek in PDF&apos;s</translation>
    </message>
    <message>
        <source>Tramvelde</source>
        <translation>Tramvelde</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Setup</translation>
    </message>
</context>
<context>
    <name>zemlo_index_02</name>
    <message>
        <source>Index overzicht</source>
        <translation>Index overzicht</translation>
    </message>
    <message>
        <source>Fontgrootte:</source>
        <translation>Fontgrootte:</translation>
    </message>
    <message>
        <source>Sluit index-overzicht</source>
        <translation>Sluit index-overzicht</translation>
    </message>
</context>
<context>
    <name>zemlo_index_03</name>
    <message>
        <source>Zemlo-index Filter</source>
        <translation>Zemlo-index Filter</translation>
    </message>
    <message>
        <source>Pas  filter  toe</source>
        <translation>Pas  filter  toe</translation>
    </message>
    <message>
        <source>Wis filter</source>
        <translation>Wis filter</translation>
    </message>
    <message>
        <source>Sluit  filter</source>
        <translation>Sluit  filter</translation>
    </message>
    <message>
        <source>Test filter (enkel schrijfwijze)</source>
        <translation>Test filter (enkel schrijfwijze)</translation>
    </message>
    <message>
        <source>Trefwoorden</source>
        <translation>Trefwoorden</translation>
    </message>
    <message>
        <source> OF</source>
        <translation> OF</translation>
    </message>
    <message>
        <source> EN</source>
        <translation> EN</translation>
    </message>
    <message>
        <source>Auteurs</source>
        <translation>Auteurs</translation>
    </message>
    <message>
        <source>Titel en/of kortbeschrijving bevatten:</source>
        <translation>Titel en/of kortbeschrijving bevatten:</translation>
    </message>
    <message>
        <source>(Geen spatie, haakjes aub)</source>
        <translation>(Geen spatie, haakjes aub)</translation>
    </message>
    <message>
        <source>voeg woord(deel) toe</source>
        <translation>voeg woord(deel) toe</translation>
    </message>
    <message>
        <source>wis woord-filter</source>
        <translation>wis woord-filter</translation>
    </message>
    <message>
        <source>     OF</source>
        <translation>     OF</translation>
    </message>
    <message>
        <source>     EN</source>
        <translation>     EN</translation>
    </message>
    <message>
        <source>wis tag-filter</source>
        <translation>wis tag-filter</translation>
    </message>
    <message>
        <source>wis auteur-filter</source>
        <translation>wis auteur-filter</translation>
    </message>
    <message>
        <source>Samenvatting:</source>
        <translation>Samenvatting:</translation>
    </message>
    <message>
        <source>SQL-Opbouw:   </source>
        <translation>SQL-Opbouw:   </translation>
    </message>
    <message>
        <source>&quot;EN&quot;-voorwaarde werd gebruikt.
Plaats haakjes &quot;()&quot; op de goede plaats  </source>
        <translation>&quot;EN&quot;-voorwaarde werd gebruikt.
Plaats haakjes &quot;()&quot; op de goede plaats  </translation>
    </message>
</context>
</TS>

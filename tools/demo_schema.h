#pragma once

// The archive's tables as the program reads them; the demo generator and the tests' small
// databases both create them from here.
namespace zemlo::demo {

inline const char *const kSchema = R"(
CREATE TABLE zemlo_cover (id_nr INTEGER PRIMARY KEY, zemlo_id TEXT, zemlo_cover BLOB,
                          zemlo_naam TEXT);
CREATE TABLE zemlo_inhoud (id_nr INTEGER PRIMARY KEY, zemlo_id TEXT, zemlo_naam TEXT,
                           zemlo_nr INTEGER, zemlo_van INTEGER, zemlo_tot INTEGER, zemlo_sub TEXT,
                           zemlo_titel TEXT, zemlo_desc TEXT, zemlo_tag TEXT, zemlo_auteur TEXT);
CREATE TABLE zemlo_auteur (id_nr INTEGER PRIMARY KEY, zemlo_auteur TEXT);
CREATE TABLE zemlo_tag (id_nr INTEGER PRIMARY KEY, zemlo_tag TEXT);
CREATE TABLE zemlo_forum (zemlo_nr INTEGER, zemlo_persoon TEXT, zemlo_nick TEXT);
CREATE TABLE zemlo_day (zemlo_nr INTEGER, zemlo_sd TEXT, zemlo_day_titel TEXT,
                        zemlo_day_persoon TEXT, zemlo_day_nick TEXT);
)";

} // namespace zemlo::demo

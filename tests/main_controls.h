/*
 * Collects pointers to the controls of three windows so that tests can reach them as members. Each
 * struct starts with null pointers, and its find fills them by looking up every member's own name
 * among the window's descendants. The window must therefore be built before find is called, and it
 * must outlive the use of the pointers, which own nothing. A control that is absent fails the test
 * without stopping it and leaves its pointer null.
 */
#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "covers/cover_gallery.h"
#include "forum/forum_list.h"
#include "grids/index_grid.h"
#include "platform/form_support.h"

// A window's control by its name; a failure when there is none.
template <class T> void find_control(QWidget *window, T *&control, const char *name) {
    // Searches all levels below the window, but not the window itself, and matches class as well
    // as name: a control of another class than the member's counts as missing.
    control = window->findChild<T *>(QString::fromUtf8(name));
    if (!control) ADD_FAILURE() << "no control " << name;
}
// Makes the member's name the object name too: ZEMLO_FIND(woord) becomes find_control(window,
// woord, "woord"). Renaming a member thus breaks its lookup unless the form changes with it. It
// needs a variable called window where it is used.
#define ZEMLO_FIND(name) find_control(window, name, #name)

// The main window's controls, found by their names as a user finds them on its pages.
struct MainControls {
    QTabWidget *pagina = nullptr, *pagina_digital = nullptr;
    // Declared as QWidget, which matches a widget of whatever class, so tests do not depend on
    // what kind of page the form uses.
    QWidget *tab_cover = nullptr, *tab_filter = nullptr, *tab_index = nullptr,
            *tab_digital = nullptr, *tab_setup = nullptr, *tab_forum = nullptr, *tab_day = nullptr;
    CoverGrid *zemlogrid = nullptr;
    QLabel *index_info = nullptr;
    QWidget *open_cover_type = nullptr;
    // The overview window has a data, fontgrootte and edit_font as well, so each struct must be
    // given its own window.
    IndexGrid *data = nullptr, *data1 = nullptr;
    // Despite the shared naming these are of another class than data and data1, and a lookup as
    // IndexGrid would not find them.
    ForumList *data3 = nullptr, *data4 = nullptr;
    QPushButton *bt_refresh = nullptr, *bt_refresh1 = nullptr, *Maak_filter = nullptr,
                *Wis_filter = nullptr;
    QRadioButton *rdknop_asc = nullptr, *rdknop_desc = nullptr;
    QSlider *fontgrootte = nullptr, *fontgrootte1 = nullptr;
    QLineEdit *edit_font = nullptr, *edit_font1 = nullptr;
    QListWidget *lijst_update = nullptr;
    QLabel *lb_ok = nullptr, *lb_ok1 = nullptr, *Label2 = nullptr, *Label7 = nullptr,
           *Label8 = nullptr, *Label13 = nullptr, *Label14 = nullptr;
    QWidget *setup_panel = nullptr;
    QRadioButton *pdf_ok = nullptr, *pdf_nok = nullptr, *pdf_ingebouwd = nullptr,
                 *pdf_extern = nullptr;
    // The narrower class is part of the check: a form with an ordinary QLineEdit under one of
    // these names fails the lookup.
    DblClickLineEdit *pdfplaats = nullptr, *lezer = nullptr, *Edit1 = nullptr, *Edit2 = nullptr,
                     *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr,
                     *Edit7 = nullptr, *Edit8 = nullptr;
    // QLineEdit also accepts classes derived from it, so a DblClickLineEdit would be found here
    // too.
    QLineEdit *pdf_zonder_pagina = nullptr, *pdf_met_pagina = nullptr;
    QPushButton *bewaarsetup = nullptr, *test_pdf_reader = nullptr,
                *test_pdf_reader_pagina = nullptr, *aanpas = nullptr;
    QProgressBar *verloop = nullptr;

    // A new control needs both a null member above and an entry here; without the entry it stays
    // null and no failure is reported. Calling it again with another window replaces every
    // pointer, with null where that window lacks the control.
    void find(QWidget *window) {
        // One long comma expression: the lookups run from left to right and none stops the rest,
        // so a single run names every missing control.
        ZEMLO_FIND(pagina), ZEMLO_FIND(pagina_digital), ZEMLO_FIND(tab_cover),
            ZEMLO_FIND(tab_filter), ZEMLO_FIND(tab_index), ZEMLO_FIND(tab_digital),
            ZEMLO_FIND(tab_setup), ZEMLO_FIND(tab_forum), ZEMLO_FIND(tab_day),
            ZEMLO_FIND(zemlogrid), ZEMLO_FIND(index_info), ZEMLO_FIND(open_cover_type),
            ZEMLO_FIND(data), ZEMLO_FIND(data1), ZEMLO_FIND(data3), ZEMLO_FIND(data4),
            ZEMLO_FIND(bt_refresh), ZEMLO_FIND(bt_refresh1), ZEMLO_FIND(Maak_filter),
            ZEMLO_FIND(Wis_filter), ZEMLO_FIND(rdknop_asc), ZEMLO_FIND(rdknop_desc),
            ZEMLO_FIND(fontgrootte), ZEMLO_FIND(fontgrootte1), ZEMLO_FIND(edit_font),
            ZEMLO_FIND(edit_font1), ZEMLO_FIND(lijst_update), ZEMLO_FIND(lb_ok), ZEMLO_FIND(lb_ok1),
            ZEMLO_FIND(Label2), ZEMLO_FIND(Label7), ZEMLO_FIND(Label8), ZEMLO_FIND(Label13),
            ZEMLO_FIND(Label14), ZEMLO_FIND(setup_panel), ZEMLO_FIND(pdf_ok), ZEMLO_FIND(pdf_nok),
            ZEMLO_FIND(pdf_ingebouwd), ZEMLO_FIND(pdf_extern), ZEMLO_FIND(pdfplaats),
            ZEMLO_FIND(lezer), ZEMLO_FIND(Edit1), ZEMLO_FIND(Edit2), ZEMLO_FIND(Edit3),
            ZEMLO_FIND(Edit4), ZEMLO_FIND(Edit5), ZEMLO_FIND(Edit6), ZEMLO_FIND(Edit7),
            ZEMLO_FIND(Edit8), ZEMLO_FIND(pdf_zonder_pagina), ZEMLO_FIND(pdf_met_pagina),
            ZEMLO_FIND(bewaarsetup), ZEMLO_FIND(test_pdf_reader),
            ZEMLO_FIND(test_pdf_reader_pagina), ZEMLO_FIND(aanpas), ZEMLO_FIND(verloop);
    }
};

// The filter window's controls.
struct FilterControls {
    // Object names are case sensitive, so the mix of Memo_ and memo_ has to match the form
    // exactly.
    QPlainTextEdit *Memo_filter = nullptr, *memo_auteur = nullptr, *memo_sql = nullptr,
                   *memo_tag = nullptr, *memo_woord = nullptr;
    // Each button is looked up by itself; nothing here checks which ones exclude each other.
    QRadioButton *r_auteur_en = nullptr, *r_auteur_of = nullptr, *r_tag_en = nullptr,
                 *r_tag_of = nullptr, *r_woord_en = nullptr, *r_woord_of = nullptr,
                 *rb0_en = nullptr, *rb0_of = nullptr, *rb1_en = nullptr, *rb1_of = nullptr;
    QPushButton *sluit_filter = nullptr, *test_sql = nullptr, *uitvoer_filter = nullptr,
                *voegwoordtoe = nullptr, *wis_auteur = nullptr, *wis_filter = nullptr,
                *wis_tag = nullptr, *wis_woord = nullptr;
    QLineEdit *woord = nullptr;
    QLabel *sql_haakjes = nullptr;
    QGroupBox *grp_tag = nullptr, *grp_woord = nullptr;
    // Names in the form's own spelling, as the lookup needs them.
    QListWidget *ListBox1 = nullptr, *ListBox2 = nullptr;

    // Works as in MainControls, but on the filter window: given the main window, it would report
    // the controls that window lacks and leave them null.
    void find(QWidget *window) {
        ZEMLO_FIND(Memo_filter), ZEMLO_FIND(memo_auteur), ZEMLO_FIND(memo_sql),
            ZEMLO_FIND(memo_tag), ZEMLO_FIND(memo_woord), ZEMLO_FIND(r_auteur_en),
            ZEMLO_FIND(r_auteur_of), ZEMLO_FIND(r_tag_en), ZEMLO_FIND(r_tag_of),
            ZEMLO_FIND(r_woord_en), ZEMLO_FIND(r_woord_of), ZEMLO_FIND(rb0_en), ZEMLO_FIND(rb0_of),
            ZEMLO_FIND(rb1_en), ZEMLO_FIND(rb1_of), ZEMLO_FIND(sluit_filter), ZEMLO_FIND(test_sql),
            ZEMLO_FIND(uitvoer_filter), ZEMLO_FIND(voegwoordtoe), ZEMLO_FIND(wis_auteur),
            ZEMLO_FIND(wis_filter), ZEMLO_FIND(wis_tag), ZEMLO_FIND(wis_woord), ZEMLO_FIND(woord),
            ZEMLO_FIND(sql_haakjes), ZEMLO_FIND(grp_tag), ZEMLO_FIND(grp_woord),
            ZEMLO_FIND(ListBox1), ZEMLO_FIND(ListBox2);
    }
};

// The index overview window's controls.
struct OverviewControls {
    // The same object name as a grid in the main window, found separately because the search stays
    // below the window passed in.
    IndexGrid *data = nullptr;
    QPushButton *sluit_index = nullptr;
    QSlider *fontgrootte = nullptr;
    QLineEdit *edit_font = nullptr;

    // Call it again when the window has been made anew, since the old pointers do not follow.
    void find(QWidget *window) {
        ZEMLO_FIND(data), ZEMLO_FIND(sluit_index), ZEMLO_FIND(fontgrootte), ZEMLO_FIND(edit_font);
    }
};

#undef ZEMLO_FIND

#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "covers/cover_gallery.h"
#include "forum/forum_list.h"
#include "grids/index_grid.h"
#include "ui/form_support.h"

// The main window's controls, found by their names as a user finds them on its pages.
struct MainControls {
    QTabWidget *pagina = nullptr, *pagina_digital = nullptr;
    QWidget *tab_cover = nullptr, *tab_filter = nullptr, *tab_index = nullptr,
            *tab_digital = nullptr, *tab_setup = nullptr, *tab_forum = nullptr, *tab_day = nullptr;
    CoverGrid *zemlogrid = nullptr;
    QLabel *index_info = nullptr;
    QWidget *open_cover_type = nullptr;
    IndexGrid *data = nullptr, *data1 = nullptr;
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
    QRadioButton *pdf_ok = nullptr, *pdf_nok = nullptr;
    DblClickLineEdit *pdfplaats = nullptr, *lezer = nullptr, *Edit1 = nullptr, *Edit2 = nullptr,
                     *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr,
                     *Edit7 = nullptr, *Edit8 = nullptr;
    QLineEdit *pdf_zonder_pagina = nullptr, *pdf_met_pagina = nullptr;
    QPushButton *bewaarsetup = nullptr, *test_pdf_reader = nullptr,
                *test_pdf_reader_pagina = nullptr, *aanpas = nullptr;
    QProgressBar *verloop = nullptr;

    void find(QWidget *window) {
        const auto get = [window](auto *&control, const char *name) {
            using T = std::remove_pointer_t<std::remove_reference_t<decltype(control)>>;
            control = window->findChild<T *>(QString::fromUtf8(name));
            if (!control) ADD_FAILURE() << "no control " << name;
        };
#define ZEMLO_FIND(name) get(name, #name)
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
            ZEMLO_FIND(pdfplaats), ZEMLO_FIND(lezer), ZEMLO_FIND(Edit1), ZEMLO_FIND(Edit2),
            ZEMLO_FIND(Edit3), ZEMLO_FIND(Edit4), ZEMLO_FIND(Edit5), ZEMLO_FIND(Edit6),
            ZEMLO_FIND(Edit7), ZEMLO_FIND(Edit8), ZEMLO_FIND(pdf_zonder_pagina),
            ZEMLO_FIND(pdf_met_pagina), ZEMLO_FIND(bewaarsetup), ZEMLO_FIND(test_pdf_reader),
            ZEMLO_FIND(test_pdf_reader_pagina), ZEMLO_FIND(aanpas), ZEMLO_FIND(verloop);
#undef ZEMLO_FIND
    }
};

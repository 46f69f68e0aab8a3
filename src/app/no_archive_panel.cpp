/*
 * Lays out a message with a button below it and passes the button's click on as a signal, leaving
 * the choice of a folder to whoever listens.
 */
#include "app/no_archive_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NoArchivePanel::NoArchivePanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("geen_archief"));
    auto *layout = new QVBoxLayout(this);
    // Stretch 1 here against 2 at the end leaves a third of the spare height above the text.
    layout->addStretch(1);
    auto *text = new QLabel(tr("Er is geen archief geopend. Kies de archiefmap: de map met "
                               "zemlo_db, waarin zemlo_db.db staat."),
                            this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    choose_ = new QPushButton(tr("Kies archiefmap…"), this);
    choose_->setObjectName(QStringLiteral("archief_kiezen"));
    layout->addWidget(choose_, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    connect(choose_, &QPushButton::clicked, this, &NoArchivePanel::archiveFolderWanted);
}

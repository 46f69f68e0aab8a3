#include "filter/zemlo_index_03.h"

#include "app/error_report.h"
#include "app/globals.h"

using namespace zemlo;

Tfilterform::Tfilterform(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("filterform"));
    setWindowTitle(QStringLiteral("Zemlo-index Filter"));
    guarded([this] { FormCreate(); })();
}

void Tfilterform::FormCreate() { filterform = this; }

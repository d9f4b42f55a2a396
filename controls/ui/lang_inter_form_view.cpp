#include "controls/ui/lang_inter_form_view.h"

CLangInterFormView::CLangInterFormView(int templateId, QWidget* parent)
    : QWidget(parent), m_nTemplateId(templateId) {}

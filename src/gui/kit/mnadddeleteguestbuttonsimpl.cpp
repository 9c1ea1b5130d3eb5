/*
 * Builds the row from its form and copies the form's button pointers into public members, so
 * owners need not know the form.
 */
#include "mnadddeleteguestbuttonsimpl.h"

#include "ui_mnadddeleteguestbuttons.h"

MNAddDeleteGuestButtonsImpl::MNAddDeleteGuestButtonsImpl(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNAddDeleteGuestButtons>())
{
    m_ui->setupUi(this);
    m_addGuestButton = m_ui->m_addGuestButton;
    m_deleteGuestButton = m_ui->m_deleteGuestButton;
}

MNAddDeleteGuestButtonsImpl::~MNAddDeleteGuestButtonsImpl() = default;

#include "ProgramFixture.h"

DecimalComma::DecimalComma()
    : saved_(format::settings())
{
    format::settings().decimalSeparator = u',';
}

DecimalComma::~DecimalComma()
{
    format::settings() = saved_;
}

ProgramFixture::ProgramFixture(Project project)
{
    if (project == Project::Empty)
        openEmptyProject();
}

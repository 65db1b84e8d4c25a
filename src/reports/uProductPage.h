#pragma once

#include <QString>

// The product's page on the maker's web site, linked from every report's footer.
QString ProductPageAddress();

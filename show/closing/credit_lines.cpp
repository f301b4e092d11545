// The texts of the closing part. Every handle, group and party named here is made up.
#include "show/closing/credit_lines.h"

const std::array<std::string_view, CreditRowCount> CreditLines = {
    "\"TROX\"",
    "BY",
    "ZEMBRE",
    "",
    "-----",
    "",
    "Moorlight 1996",
    "Demo",
    "",
    "-----",
    "",
    "Code:",
    "Thrask",
    "",
    "Music:",
    "Velloe",
    "",
    "Art:",
    "Maudrin",
    "",
    "Misc.",
    "QIM",
    "",
    "-----",
    "",
    "GREETS:",
    "OTTERGLASS", // 26
    "NULL FATHOM",
    "KAPSEL NINE",
    "MIRRORMOTH",
    "THE QUIET ORBIT", // 30
    "FERNWORKS",
    "SLOWCLOCK",
    "TINFOIL SAINTS",
    "MORAINE",
    "QUADRILLE", // 35
    "GLASSWING",
    "NOVA TERRACE",
    "RUST RHYTHM",
    "LUMEN HOUSE",
    "SEVENTH PANE", // 40
    "BRASS LANTERN",
    "ZINC ORCHARD",
    "PALE HARBOUR",
    "DUSKFOLD", // 44
    "",
    "SEE YOU AT",
    "MOORLIGHT '97",
    // Rows 48..60 stay empty: the scroll runs on until the last name has left the screen.
};

const std::array<std::string_view, 3> TitleLines = {
    "\"TROX\"",
    "Copyright 1996 Zembre",
    "All Rights Reserved",
};

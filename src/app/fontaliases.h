#pragma once

// The form and the news page name Windows fonts (Tahoma, Times New Roman, MS Shell Dlg 2). Maps them onto
// installed faces that cover Vietnamese, for the widgets and the web page alike. Must run before the
// application object exists.
void installFontAliases();

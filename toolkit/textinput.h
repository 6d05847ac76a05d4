#pragma once
// Edit boxes whose input is forced to upper case as it is typed, with the
// Turkish rules (i -> İ, ı -> I), as the login and the customer search want.

class QLineEdit;

void forceUpperCase(QLineEdit *edit);

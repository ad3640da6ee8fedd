// SPDX-License-Identifier: MIT
// Qt's own texts in Portuguese: the file dialogs, the message boxes' buttons
// and the edit fields' context menus speak the language of the window.
#pragma once

// Installs Qt's Brazilian Portuguese translation (qtbase_pt_BR, from the
// system's Qt translations) in the running application. False when the
// translation is not installed; Qt's texts then stay in English.
bool CarregaTraducoesQt();

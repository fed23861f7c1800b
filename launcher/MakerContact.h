// The maker's addresses, kept in one place: the About dialog's e-mail and web-site buttons and
// the catalogue's message about the missing help component.
#pragma once

// Information address; the About dialog opens a mail to it with the subject "Information".
#define QUARN_MAKER_EMAIL "info@quarn-logiciels.example"

// Web-site host name without a scheme: the shell recognises it as a web address.
#define QUARN_MAKER_WEB_HOST "www.quarn-logiciels.example"

// The page that offers the help component's installer, hhupd.exe.
#define QUARN_HELP_DOWNLOAD_PAGE "http://www.quarn-logiciels.example/telechargement/hhupd.html"

// The maker's name, as the Windows program's version information gives it.
#define QUARN_MAKER_NAME "Quarn Logiciels"

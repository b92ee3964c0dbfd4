/*
 * Builds the report about the running program from facts asked for at the moment of the call, with
 * nothing kept in between. Text sets one fact on each line and takes two of them from Platform and
 * AdministratorsFiles, which also serve on their own.
 */
#include "client/VersionReport.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QtGlobal>

#include "client/ClientProgram.h"
#include "core/IniFileLocation.h"
#include "core/PathText.h"
#include "core/VersionInfo.h"
#include "toolkit/QtText.h"

std::string VersionReport::Platform() {
    return FromQt(QGuiApplication::platformName() + ", " + QSysInfo::prettyProductName() + ", " +
                  QSysInfo::kernelType() + " " + QSysInfo::kernelVersion() + ", " +
                  QSysInfo::currentCpuArchitecture());
}

std::string VersionReport::AdministratorsFiles() {
    std::string files;
    // The separator goes before every file but the first, so two files read "A, B".
    for (const std::string& file : LocateDefaultIniFiles("Korvane.ini"))
        files += (files.empty() ? "" : ", ") + PathText(file);
    return files.empty() ? "none" : files;
}

std::string VersionReport::Text(const std::string& settingsFile) {
    return VersionInfo::ProgramVersionText() + "\nQt " + qVersion() + "\nPlatform: " + Platform() +
           "\nSettings file: " + PathTextOrNone(settingsFile) +
           "\nAdministrator's settings: " + AdministratorsFiles() +
           "\nLog file: " + PathTextOrNone(ClientProgram::LogFileName()) + "\n";
}

# The Debian package: `cpack` in the build tree makes profchamp_<version>_amd64.deb
# from the same layout `cmake --install` gives, under /usr (see scripts/package).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME profchamp)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Profchamp)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installed with DESTDIR, so the menu entry names the launcher under /usr, not
# under the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Profchamp <dev@profchamp.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; what it cannot see is named here:
# the toolkit's display plugins, the
# metric-compatible Arial the layout is measured with, and the opener of the
# help page.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2 | fonts-liberation, xdg-utils")
# The toolkit's own texts (the unexpected-error report) in French, and its
# Wayland plugin, without which a Wayland session shows the window through
# XWayland (blurred at fractional scales).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "calculette de profondeur de champ / depth-of-field calculator
Une petite calculette pour photographes : on choisit un format de capteur,
une focale et une ouverture, on tape la distance du sujet, et la fenêtre
donne l'hyperfocale, la zone de netteté, la profondeur de champ, le cercle de
confusion, la focale équivalente en 24 x 36 et la vitesse minimale pour
éviter le flou de bougé.

A small calculator for photographers, in French: pick a sensor format, a
focal length and an aperture, type the subject distance, and the window
shows the hyperfocal distance, the near and far limits of sharpness, the
depth of field, the circle of confusion, the 24 x 36 equivalent focal length
and the slowest hand-held shutter time.")

include(CPack)

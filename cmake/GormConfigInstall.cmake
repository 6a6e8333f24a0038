# Install-time step of gorm's package: installs the skeletons into the
# skeleton directory of the prefix actually installed into (which
# `cmake --install --prefix` may change after configuration), then writes
# gormConfig.cmake with that directory relative to the prefix and installs
# it. Expects GORM_SKELETON_DIR (the setting, perhaps empty),
# GORM_SKELETON_FILES, GORM_CONFIG_TEMPLATE, GORM_CONFIG_STAGING and
# GORM_PACKAGE_DIR; CMAKE_INSTALL_PREFIX is the one of the install run.

include("${CMAKE_CURRENT_LIST_DIR}/GormSkeletonDir.cmake")
gorm_skeleton_directory("${GORM_SKELETON_DIR}" "${CMAKE_INSTALL_PREFIX}" skeleton_dir)
# file(INSTALL) puts the files under DESTDIR and into the install manifest.
file(INSTALL ${GORM_SKELETON_FILES} DESTINATION "${skeleton_dir}")
file(RELATIVE_PATH GORM_SKELETON_RELATIVE "${CMAKE_INSTALL_PREFIX}" "${skeleton_dir}")
# Staged under a name of this install run's own: installs of one build into
# different prefixes may run at the same time.
string(RANDOM LENGTH 12 staging_name)
set(staged "${GORM_CONFIG_STAGING}/gormConfig-${staging_name}.cmake")
configure_file("${GORM_CONFIG_TEMPLATE}" "${staged}" @ONLY)
file(INSTALL "${staged}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${GORM_PACKAGE_DIR}"
     RENAME gormConfig.cmake)
file(REMOVE "${staged}")

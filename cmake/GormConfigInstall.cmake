# Install-time step of gorm's package: writes gormConfig.cmake with the
# skeleton directory relative to the prefix actually installed into (which
# `cmake --install --prefix` may change after configuration) and installs it.
# Expects GORM_SKELETON_DIR, GORM_CONFIG_TEMPLATE, GORM_CONFIG_STAGING and
# GORM_PACKAGE_DIR; CMAKE_INSTALL_PREFIX is the one of the install run.

if(IS_ABSOLUTE "${GORM_SKELETON_DIR}")
  set(skeleton_dir "${GORM_SKELETON_DIR}")
else()
  set(skeleton_dir "${CMAKE_INSTALL_PREFIX}/${GORM_SKELETON_DIR}")
endif()
file(RELATIVE_PATH GORM_SKELETON_RELATIVE "${CMAKE_INSTALL_PREFIX}" "${skeleton_dir}")
configure_file("${GORM_CONFIG_TEMPLATE}" "${GORM_CONFIG_STAGING}/gormConfig.cmake" @ONLY)
# file(INSTALL) puts the file under DESTDIR and into the install manifest.
file(INSTALL "${GORM_CONFIG_STAGING}/gormConfig.cmake"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${GORM_PACKAGE_DIR}")

/* Header skeleton of scanners written by gorm (placeholder sections). */
%% header section 1 end
%% header section 2 end
%% header section 3 end

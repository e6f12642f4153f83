-- Filter by Adjustment
-- Selects, in the current document's browser, every variant that carries the same styles as
-- the variant shown in the viewer, and no other, so the images edited alike can be reviewed
-- or exported together.

tell application "Capture One"
	tell current document
		set shownVariant to primary variant
		if shownVariant is missing value then
			error "Show an image in the viewer first: its adjustments are the ones to filter by." number -1728
		end if
		set wantedStyles to applied styles of shownVariant
		set matchingVariants to {}
		repeat with candidate in variants
			if (applied styles of candidate) is wantedStyles then
				set end of matchingVariants to contents of candidate
			end if
		end repeat
		select variants matchingVariants
		return count of matchingVariants
	end tell
end tell
